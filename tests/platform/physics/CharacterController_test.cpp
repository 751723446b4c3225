// The capsule mover: sliding along walls, landing grounded, steps and slopes it can and cannot
// take, and what it reports having run into.
#include "PhysicsFixture.h"

#include <glm/gtc/constants.hpp>

namespace purr::testing {
namespace {

// Shared set-up for moving a capsule through small scenes. Mover builds it and points log at its
// contacts, and Walk drives it and records the greatest height in highest, so Mover has to be
// called before either Walk or log is used.
class ControllerTest : public PhysicsTest {
  protected:
    static constexpr float kSkin = 0.02f;

    CharacterController& Mover(const glm::vec3& at, float stepOffset = 0.2f) {
        GameObject& o = engine.CreateGameObject("Mover");
        o.transform().SetPosition(at);
        auto& cc = o.AddComponent<CharacterController>();
        cc.SetRadius(0.2f);
        cc.SetHeight(0.6f);
        // The centre lies at half the height, which puts the transform's position at the capsule's
        // foot. Every height checked below is therefore the height of the foot.
        cc.SetCenter({0, 0.3f, 0});
        cc.SetSkinWidth(kSkin);
        cc.SetStepOffset(stepOffset);
        log = &o.AddComponent<ContactLog>();
        engine.Step(kFrame);  // started
        return cc;
    }

    // Walks at `velocity` with gravity for `seconds`, as a character script would.
    void Walk(CharacterController& cc, const glm::vec3& velocity, float seconds) {
        float fall = 0;
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            // Fall speed grows by gravity each frame and is cleared on the ground. Even when
            // grounded, the next move still presses down by about 0.0027 m, so contact with the
            // floor is tested again every frame.
            fall -= 9.81f * kFrame;
            cc.Move((velocity + glm::vec3(0, fall, 0)) * kFrame);
            if (cc.IsGrounded()) fall = 0;
            // The peak is kept because the final position would not show a climb that slid back
            // down.
            highest = std::max(highest, cc.transform().Position().y);
            engine.Step(kFrame);
        }
    }

    ContactLog* log = nullptr;
    float highest = -1e9f;
};

TEST_F(ControllerTest, WalkingIntoAWallAtAnAngleSlidesAlongIt) {
    Floor(false, 10);
    Box("Wall", {1, 0.5f, 0}, {0.2f, 1, 20});  // its face at x = 0.9
    auto& cc = Mover({0, 0, 0});
    Walk(cc, {1, 0, 1}, 2.0f);
    const glm::vec3 p = cc.transform().Position();
    // The wall's face at 0.9 less the radius of 0.2 leaves the centre at x = 0.7 at most. The skin
    // and a centimetre of slack put the lower bound at 0.67.
    EXPECT_LE(p.x, 0.9f - 0.2f + 1e-3f) << "not into the wall";
    EXPECT_GE(p.x, 0.9f - 0.2f - kSkin - 0.01f) << "but up against it";
    // Two seconds at 1 m/s along z make 2 m, so sliding may cost at most a tenth of that.
    EXPECT_GT(p.z, 1.8f) << "the along-wall part of the walk survives";
    EXPECT_TRUE(cc.IsGrounded());

    EXPECT_GE(log->Count("hit Wall"), 1);
    auto wall = std::find_if(log->hits.begin(), log->hits.end(),
                             [](const ControllerHit& h) { return h.gameObject().Name() == "Wall"; });
    ASSERT_NE(wall, log->hits.end());
    // The normal points from the wall back towards the mover, which is -x here.
    EXPECT_NEAR(wall->normal.x, -1.0f, 0.02f);
    EXPECT_EQ(wall->controller, &cc);
    EXPECT_GT(wall->moveDirection.x, 0.5f);
    EXPECT_GE(log->Count("hit Floor"), 1);
}

TEST_F(ControllerTest, AFallEndsGroundedOnTheFloor) {
    Floor();
    auto& cc = Mover({0, 1, 0});
    float fall = 0, landedAt = -1;
    for (int i = 0; i < 90; ++i) {
        fall -= 9.81f * kFrame;
        const CollisionFlags f = cc.Move({0, fall * kFrame, 0});
        if (cc.IsGrounded()) {
            EXPECT_TRUE(Any(f, CollisionFlags::Below));
            if (landedAt < 0) landedAt = i * kFrame;
            fall = 0;
        } else {
            // This is reached on airborne frames only. Once landedAt is set, any such frame fails,
            // so flickering between grounded and airborne is caught.
            EXPECT_LT(landedAt, 0) << "grounded for good once landed, frame " << i;
        }
        engine.Step(kFrame);
    }
    // Free fall over 1 - skin: about 0.45 s.
    EXPECT_GT(landedAt, 0.38f);
    EXPECT_LT(landedAt, 0.52f);
    EXPECT_GE(cc.transform().Position().y, 0.0f);
    // The capsule may come to rest a skin width above the floor, but never below it.
    EXPECT_LE(cc.transform().Position().y, kSkin + 0.005f);
    ASSERT_FALSE(log->hits.empty());
    EXPECT_EQ(log->hits.front().gameObject().Name(), "Floor");
    EXPECT_GT(log->hits.front().normal.y, 0.99f);
}

TEST_F(ControllerTest, JumpingIntoACeilingReportsAboveAndStopsThere) {
    Floor();
    Box("Ceiling", {0, 1.05f, 0}, {2, 0.1f, 2});  // its underside at y = 1
    auto& cc = Mover({0, 0, 0});
    // A single move of 1 m without gravity is far more than the gap of 0.4 m above the head, so
    // the ceiling has to cut it short.
    const CollisionFlags f = cc.Move({0, 1, 0});
    EXPECT_TRUE(Any(f, CollisionFlags::Above));
    // Ceiling at 1, less the height of 0.6 and the skin of 0.02, leaves the foot at 0.38.
    EXPECT_NEAR(cc.transform().Position().y, 1.0f - 0.6f - kSkin, 0.005f);
    EXPECT_EQ(log->Count("hit Ceiling"), 1);
}

TEST_F(ControllerTest, RunningIntoABallReportsItsBody) {
    Floor();
    GameObject& ball = Ball("Ball", {1, 0.15f, 0}, 0.15f);
    // The ball gets half a second to settle before the mover is created.
    Run(0.5f);
    auto& cc = Mover({0, 0, 0});
    Walk(cc, {1, 0, 0}, 1.0f);
    auto hit = std::find_if(log->hits.begin(), log->hits.end(),
                            [](const ControllerHit& h) { return h.gameObject().Name() == "Ball"; });
    ASSERT_NE(hit, log->hits.end());
    EXPECT_EQ(hit->rigidbody, ball.GetComponent<Rigidbody>());
    // The mover has to stay behind the ball and must not pass through it.
    EXPECT_LT(cc.transform().Position().x, ball.transform().Position().x);
}

// A height above 0 selects the step; otherwise the ramp is built from rampAngle. The flag passes
// says which set of checks applies.
struct TerrainCase {
    const char* name;
    float height;     // of a step, 0 for a ramp
    float rampAngle;  // degrees, 0 for a step
    bool passes;
};

class TerrainTest : public ControllerTest, public ::testing::WithParamInterface<TerrainCase> {};

// Walks along +x from the origin into a step or ramp starting at x = 0.5; step offset 0.2,
// slope limit 45 degrees.
TEST_P(TerrainTest, StepsAndSlopesWithinTheLimitsAreClimbedOthersBlock) {
    const TerrainCase& c = GetParam();
    Floor();
    if (c.height > 0) {
        // The box reaches 0.5 m below the floor and its top ends exactly at the height: for 0.1 it
        // is 0.6 tall and centred at -0.2, so it spans -0.5 to 0.1. Its near face is at x = 0.5.
        Box("Step", {1, c.height / 2 - 0.25f, 0}, {1, c.height + 0.5f, 4});
    } else {
        GameObject& ramp = Box("Ramp", {0, 0, 0}, {2.5f, 0.1f, 4});
        // The centre is worked back from the top face's lower edge, which lies 1.25 m along the
        // slope and 0.05 m across it from the centre. At 25 degrees the centre lands at about
        // (1.65, 0.48), which puts that edge at (0.5, 0).
        const float a = glm::radians(c.rampAngle);
        // Its top face starts at floor level at x = 0.5 and rises along +x.
        ramp.transform().SetPositionAndRotation(
            {0.5f + 1.25f * std::cos(a) + 0.05f * std::sin(a), 1.25f * std::sin(a) - 0.05f * std::cos(a), 0},
            glm::angleAxis(a, glm::vec3(0, 0, 1)));
    }
    auto& cc = Mover({0, 0, 0});
    Walk(cc, {1, 0, 0}, 1.5f);
    const glm::vec3 p = cc.transform().Position();
    if (c.passes) {
        EXPECT_GT(p.x, 0.9f) << "got onto it";
        // A step must lift the foot to its top within a centimetre. A ramp must lift it past 0.3
        // m, which at 25 degrees is reached near x = 1.14.
        EXPECT_GT(highest, c.height > 0 ? c.height - 0.01f : 0.3f);
    } else {
        EXPECT_LT(p.x, 0.45f) << "held at the foot";
        // The greatest height is checked, so creeping up and slipping back also fails. The bound
        // lies just above the step offset of 0.2.
        EXPECT_LT(highest, 0.25f) << "no creeping up";
    }
}

// The cases lie on both sides of each limit: 0.1 and 0.35 around the step offset of 0.2, 25 and 60
// degrees around the slope limit of 45.
INSTANTIATE_TEST_SUITE_P(Terrain, TerrainTest,
                         ::testing::Values(TerrainCase{"LowStep", 0.1f, 0, true},
                                           TerrainCase{"HighStep", 0.35f, 0, false},
                                           TerrainCase{"GentleRamp", 0, 25, true},
                                           TerrainCase{"SteepRamp", 0, 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace purr::testing
