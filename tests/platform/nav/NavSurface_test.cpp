// Baking the walkable surface: what counts as ground and obstacle, how far it keeps from walls,
// and paths over it.
#include "NavFixture.h"

#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace purr::testing {
namespace {

TEST_F(NavTest, ABakedFloorIsWalkableUpToARadiusFromItsEdges) {
    ASSERT_TRUE(surface.Bake());
    EXPECT_TRUE(nav.HasSurface());
    EXPECT_EQ(nav.Surface(), &surface);
    glm::vec3 p;
    // The probe starts 0.3 m above the floor and may search 0.5 m, so it has to drop straight
    // down, keeping x and z.
    ASSERT_TRUE(nav.SamplePosition({0.5f, 0.3f, -1}, 0.5f, p));
    EXPECT_NEAR(p.x, 0.5f, 1e-3f);
    EXPECT_NEAR(p.z, -1.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f) << "on the floor's top";
    // Towards the edge: held back by about the agent radius.
    ASSERT_TRUE(nav.SamplePosition({2.99f, 0, 0}, 1.0f, p));
    // The two bounds leave room for the bake's coarseness: with a radius of 0.15 the nearest point
    // must lie between x = 2.75 and 2.91.
    EXPECT_LT(p.x, 3.0f - surface.settings.agentRadius + 0.06f);
    EXPECT_GT(p.x, 3.0f - surface.settings.agentRadius - 0.1f);
    EXPECT_FALSE(nav.SamplePosition({0, 2, 0}, 0.5f, p)) << "too far above";
}

TEST_F(NavTest, NothingWalkableBakesNothing) {
    // SetUp's floor is the only collider in the yard, so disabling it leaves the bake with nothing
    // to stand on. The bake must then report failure and register no surface.
    engine.Find("Floor")->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(surface.Bake());
    EXPECT_FALSE(surface.IsBaked());
    EXPECT_FALSE(nav.HasSurface());
}

enum class Kind { ChildBox, TriggerChild, BoxOutsideHolder, DynamicBallUnderHolder, LayerLeftOut };

struct CarveCase {
    const char* name;
    Kind kind;
    bool carves;
};

// Each case puts one object at the same spot and asks whether the bake cuts a hole there.
class CarveTest : public NavTest, public ::testing::WithParamInterface<CarveCase> {};

TEST_P(CarveTest, OnlyStillSolidCollidersUnderTheHolderAreObstacles) {
    const Kind k = GetParam().kind;
    const glm::vec3 at(1, 0.25f, 1);
    GameObject* o = nullptr;
    // The ball rests on the floor at the box's spot and is solid and under the holder, so its
    // Rigidbody is the one thing that should keep it from carving.
    if (k == Kind::DynamicBallUnderHolder) {
        o = &engine.CreateGameObject("Ball", &yard.transform());
        o->transform().SetPosition(at);
        o->AddComponent<SphereCollider>().SetRadius(0.25f);
        o->AddComponent<Rigidbody>();
    } else {
        o = &Obstacle("Box", at, glm::vec3(0.5f), k == Kind::BoxOutsideHolder ? nullptr : &yard.transform());
        // Obstacle takes a null parent to mean the yard, so the box was created under the holder
        // after all and has to be detached here.
        if (k == Kind::BoxOutsideHolder) o->transform().SetParent(nullptr);
        if (k == Kind::TriggerChild) o->GetComponent<BoxCollider>()->SetTrigger(true);
        if (k == Kind::LayerLeftOut) {
            o->SetLayer(9);
            // The mask keeps every layer but 9, the one the box was just moved to.
            surface.settings.layerMask = ~(1u << 9);
        }
    }
    ASSERT_TRUE(surface.Bake());
    glm::vec3 p;
    // Carving means that no surface is found, hence the negation. The box reaches 0.25 m from its
    // centre and the search only 0.05 m, so floor beside the box cannot be mistaken for floor
    // under it.
    EXPECT_EQ(!nav.SamplePosition({1, 0, 1}, 0.05f, p), GetParam().carves);
    EXPECT_TRUE(nav.SamplePosition({-1, 0, -1}, 0.05f, p)) << "the rest of the yard is untouched";
}

INSTANTIATE_TEST_SUITE_P(Kinds, CarveTest,
                         ::testing::Values(CarveCase{"ChildBox", Kind::ChildBox, true},
                                           CarveCase{"TriggerChild", Kind::TriggerChild, false},
                                           CarveCase{"BoxOutsideHolder", Kind::BoxOutsideHolder, false},
                                           CarveCase{"DynamicBallUnderHolder", Kind::DynamicBallUnderHolder,
                                                     false},
                                           CarveCase{"LayerLeftOut", Kind::LayerLeftOut, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, APathGoesRoundAWallAndAnUnreachableEndStopsAtTheNearestPoint) {
    Obstacle("Wall", {0, 0.25f, 0}, {0.2f, 0.5f, 4});  // x -0.1..0.1, z -2..2
    ASSERT_TRUE(surface.Bake());
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav.CalculatePath({-2, 0, 0}, {2, 0, 0}, corners));
    // A straight path has two corners, its start and its end, so a third proves at least one turn.
    ASSERT_GE(corners.size(), 3u) << "it has to turn round an end of the wall";
    EXPECT_LT(Flat(corners.front(), {-2, 0, 0}), 0.01f);
    EXPECT_LT(Flat(corners.back(), {2, 0, 0}), 0.01f);
    for (const glm::vec3& c : corners) EXPECT_FALSE(std::fabs(c.x) < 0.1f && std::fabs(c.z) < 2.0f);
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += Flat(corners[i - 1], corners[i]);
    // Start to wall end to goal is two legs of sqrt(8), about 5.66 m in all. The path may fall
    // short of that by 0.05 m at most.
    EXPECT_GT(length, 2 * std::sqrt(4.0f + 4.0f) - 0.05f) << "no shorter than round the end";

    // Out past the yard's edge: the walk ends at the edge, straight ahead.
    ASSERT_TRUE(nav.CalculatePath({-2, 0, -2.5f}, {10, 0, -2.5f}, corners));
    // The goal at x = 10 is far off the floor, but z = -2.5 clears the wall's end, so the path can
    // run straight to the edge of the surface.
    EXPECT_NEAR(corners.back().x, 3.0f - surface.settings.agentRadius, 0.1f);
    EXPECT_NEAR(corners.back().z, -2.5f, 0.05f);
}

TEST_F(NavTest, ALowStepIsWalkedOverAndATallBlockIsAnIslandOnTop) {
    // The step spans the floor's full 6 m depth, so there is no way round it and the path has to
    // cross it.
    Obstacle("Step", {0, 0.04f, 0}, {1, 0.08f, 6});  // 8 cm: below the climb
    Obstacle("Block", {2, 0.3f, -2}, {1, 0.6f, 1});  // its top is walkable, but cut off
    ASSERT_TRUE(surface.Bake());
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav.CalculatePath({-2, 0, 0}, {2, 0, 0}, corners));
    EXPECT_EQ(corners.size(), 2u) << "straight over the step";
    glm::vec3 top;
    // The probe sits 0.1 m above the block's top and searches 0.2 m, which reaches the top but not
    // the floor.
    ASSERT_TRUE(nav.SamplePosition({2, 0.7f, -2}, 0.2f, top));
    EXPECT_NEAR(top.y, 0.6f, 0.05f);
    ASSERT_TRUE(nav.CalculatePath({-2, 0, -2}, top, corners));
    EXPECT_LT(corners.back().y, 0.1f) << "ends on the floor beside it";
    // From the block's centre it is 0.5 m to a face, then the agent radius to the nearest walkable
    // floor, plus 0.1 m of slack.
    EXPECT_LT(Flat(corners.back(), {2, 0, -2}), 0.5f + surface.settings.agentRadius + 0.1f);
}

}  // namespace
}  // namespace purr::testing
