// Queries: which collider a ray hits first, what an overlap sphere finds, and that both see
// colliders where their objects are now.
#include "PhysicsFixture.h"

#include "platform/physics/Physics.h"

namespace purr::testing {
namespace {

// Places a few colliders, sends rays or overlap spheres through them with the static Physics
// functions and checks what comes back against positions worked out by hand. No test here steps
// the engine, so each query has to see colliders as soon as they are made, moved, resized or
// switched off. The ray cases come from a table that varies creation order, direction, layers and
// triggers, while the later tests change one scene bit by bit, so the order of their lines
// matters.
struct RayCase {
    const char* name;
    bool farMadeFirst;  // creation order must not matter
    bool fromBehind;    // the ray comes from +z, so the "far" box is the nearer one
    int nearLayer;      // layer of the box at z = 2
    std::uint32_t mask;
    bool nearIsTrigger;
    QueryTriggers triggers;
    const char* expected;
};

class RayTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Two unit boxes on the z axis, at z = 2 ("Near") and z = 4 ("Far"); the ray goes through both.
TEST_P(RayTest, ARayThroughBothBoxesHitsTheNearerOneItMayHit) {
    const RayCase& c = GetParam();
    GameObject* nearBox = nullptr;
    // Far is made either before or after Near, so a query that simply returned the oldest or
    // newest collider would fail one of the cases.
    if (c.farMadeFirst) Box("Far", {0, 0, 4}, glm::vec3(1));
    nearBox = &Box("Near", {0, 0, 2}, glm::vec3(1), c.nearIsTrigger);
    nearBox->SetLayer(c.nearLayer);
    if (!c.farMadeFirst) Box("Far", {0, 0, 4}, glm::vec3(1));

    // Slightly off the axis, so the check on x can tell the real hit point from the box's centre.
    // Both starting points lie outside the two boxes.
    const glm::vec3 origin = c.fromBehind ? glm::vec3(0.1f, 0.2f, 10) : glm::vec3(0.1f, 0.2f, -5);
    // The lengths 2 and 3 show that distances come back in world units. From z = -5 to Near's face
    // at 1.5 the answer must be 6.5, not 6.5 / 3.
    const glm::vec3 dir = c.fromBehind ? glm::vec3(0, 0, -2) : glm::vec3(0, 0, 3);  // not normalized
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, dir, hit, kInfiniteDistance, c.mask, c.triggers));
    EXPECT_EQ(hit.gameObject().Name(), c.expected);
    const float boxZ = std::string(c.expected) == "Near" ? 2.0f : 4.0f;
    // The boxes are 1 m deep, so the face that is hit lies half a metre from the centre, on the
    // ray's side. From behind, Far is hit at 4.5, which is 5.5 from the origin at z = 10.
    const float faceZ = c.fromBehind ? boxZ + 0.5f : boxZ - 0.5f;
    EXPECT_NEAR(hit.point.z, faceZ, 1e-3f);
    EXPECT_NEAR(hit.point.x, 0.1f, 1e-3f);
    EXPECT_NEAR(hit.distance, std::fabs(faceZ - origin.z), 1e-3f);
    EXPECT_NEAR(hit.normal.z, c.fromBehind ? 1.0f : -1.0f, 1e-3f) << "faces the ray's origin";
}

constexpr std::uint32_t kAll = kAllLayers;
INSTANTIATE_TEST_SUITE_P(
    Cases, RayTest,
    ::testing::Values(RayCase{"Plain", false, false, 0, kAll, false, QueryTriggers::Collide, "Near"},
                      RayCase{"FarMadeFirst", true, false, 0, kAll, false, QueryTriggers::Collide, "Near"},
                      RayCase{"FromBehind", false, true, 0, kAll, false, QueryTriggers::Collide, "Far"},
                      RayCase{"NearMaskedOut", false, false, 5, ~(1u << 5), false, QueryTriggers::Collide,
                              "Far"},
                      RayCase{"NearOnIgnoreRaycastLayer", false, false, kIgnoreRaycastLayer,
                              kDefaultRaycastLayers, false, QueryTriggers::Collide, "Far"},
                      RayCase{"TriggerHit", false, false, 0, kAll, true, QueryTriggers::Collide, "Near"},
                      RayCase{"TriggerIgnored", false, false, 0, kAll, true, QueryTriggers::Ignore, "Far"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ARayStopsAtItsLengthAndMissesEmptySpace) {
    Box("Box", {0, 0, 5}, glm::vec3(1));
    RaycastHit hit;
    // The near face is at z = 4.5, so a length of 4.4 falls just short and 4.6 just reaches it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.6f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction, no ray";
}

class NearStartTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

// A ray that starts a few millimetres above a top face (as a foot probe does) still hits it
// rather than passing through to what lies below.
TEST_P(NearStartTest, ARayStartingJustAboveASurfaceHitsIt) {
    Floor();
    // Its side is at x = 0.5, so the ray at 0.52 comes down 2 cm from the edge. The floor's top at
    // y = 0 is within the ray's 0.3 m even from the highest start, so a ray that slipped past the
    // step would report Floor.
    Box("Step", {1, -0.2f, 0}, {1, 0.6f, 4});  // top at y = 0.1
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.52f, 0.1f + GetParam(), 0}, {0, -1, 0}, hit, 0.3f));
    EXPECT_EQ(hit.gameObject().Name(), "Step");
    EXPECT_NEAR(hit.point.y, 0.1f, 2e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << "a flat top, even this close to its edge";
}

// Metres above the step's top. The first two start less than 1 cm away from it, the last well
// clear.
INSTANTIATE_TEST_SUITE_P(Heights, NearStartTest, ::testing::Values(0.001f, 0.007f, 0.02f, 0.1f));

TEST_F(PhysicsTest, CollidersAreWhereTheirObjectsAreNow) {
    GameObject& box = Box("Box", {0, 0, 5}, glm::vec3(1));
    RaycastHit hit;
    // Gives the z of the face hit, or -1 on a miss, which matches none of the values expected
    // below. It also overwrites the shared hit.
    auto faceZ = [&] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit) ? hit.point.z : -1.0f; };
    EXPECT_NEAR(faceZ(), 4.5f, 1e-3f);
    box.transform().SetPosition({0, 0, 7});
    EXPECT_NEAR(faceZ(), 6.5f, 1e-3f) << "moved, without a physics step in between";
    box.transform().SetLocalScale({1, 1, 3});
    // Scaling stretches the half depth from 0.5 to 1.5 around the centre at 7, so the face comes
    // forward to 5.5.
    EXPECT_NEAR(faceZ(), 5.5f, 1e-3f) << "scaled";
    box.GetComponent<BoxCollider>()->SetSize({1, 1, 2});
    // A size of 2 times the scale of 3 is 6 m deep, so the face is 3 in front of 7.
    EXPECT_NEAR(faceZ(), 4.0f, 1e-3f) << "resized";
    box.GetComponent<BoxCollider>()->SetCenter({0, 0, -1});
    // The local offset of -1 becomes -3 in the world. The centre moves from 7 to 4 and the face
    // from 4 to 1.
    EXPECT_NEAR(faceZ(), 1.0f, 1e-3f) << "centre moved, in scaled local units";

    GameObject& parent = engine.CreateGameObject("Parent");
    // The parent still sits at the origin unturned and unscaled, so attaching the box doesn't move
    // it. What follows comes from moving the parent.
    box.transform().SetParent(&parent.transform());
    parent.transform().SetPosition({0, 0, 1});
    EXPECT_NEAR(faceZ(), 2.0f, 1e-3f) << "follows its parent";
    // The near face is 1 m along the parent's z. Half a turn about y points that backwards from z
    // = -1, so the face ends up at -2, where the ray along -z finds it.
    parent.transform().SetPositionAndRotation({0, 0, -1}, EulerDegrees({0, 180, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "turned round behind the origin";
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.point.z, -2.0f, 1e-3f);

    // Brings the box back in front of the ray and checks that it is hit, so the miss below can be
    // due only to the disabled collider.
    parent.transform().SetPositionAndRotation({0, 0, 1}, glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(faceZ(), 2.0f, 1e-3f);
    box.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "switched off";
}

TEST_F(PhysicsTest, AMeshColliderScalesAndMovesWithItsObject) {
    GameObject& floor = Floor(true);  // 6 × 6 at y = 0
    RaycastHit hit;
    auto hitsAt = [&](float x) {
        // Looks straight down from y = 1, since the mesh is single-sided and faces up. -99 stands
        // for a miss and can't be a real height, as the ray ends at y = -4.
        return Physics::Raycast({x, 1, 0}, {0, -1, 0}, hit, 5) ? hit.point.y : -99.0f;
    };
    EXPECT_NEAR(hitsAt(2.9f), 0.0f, 1e-4f);
    EXPECT_EQ(hitsAt(4.0f), -99.0f);
    // The mesh reaches x = 3, so 4 misses it at first and lies inside once the doubled scale takes
    // the edge to 6.
    floor.transform().SetLocalScale({2, 1, 2});
    EXPECT_NEAR(hitsAt(4.0f), 0.0f, 1e-4f) << "twice as wide";
    floor.transform().SetPosition({0, -0.5f, 0});
    EXPECT_NEAR(hitsAt(4.0f), -0.5f, 1e-4f);
    floor.transform().SetLocalScale({1, 1, 1});
    // Shrinking has to take effect too: a shape left at the larger scale would still be hit here.
    EXPECT_EQ(hitsAt(4.0f), -99.0f) << "and back";
    EXPECT_NEAR(hitsAt(2.9f), -0.5f, 1e-4f);
}

TEST_F(PhysicsTest, ARayReportsTheChildColliderAndItsBody) {
    GameObject& toy = engine.CreateGameObject("Toy");
    toy.transform().SetPosition({0, 0, 5});
    auto& rb = toy.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    // Two spheres under one body, 2 m apart with a radius of 0.4, so each ray below can meet just
    // one of them.
    for (float x : {-1.0f, 1.0f}) {
        GameObject& part = engine.CreateGameObject(x < 0 ? "Left" : "Right", &toy.transform());
        part.transform().SetLocalPosition({x, 0, 0});
        part.AddComponent<SphereCollider>().SetRadius(0.4f);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject().Name(), "Right");
    // The body sits on the parent, so the hit names the child as its object and the parent's
    // Rigidbody as its body.
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(hit.point.z, 4.6f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({-1, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject().Name(), "Left");
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatTouchesOrIsInside) {
    Box("Inside", {0.2f, 0, 0}, glm::vec3(0.1f));
    Box("Crossing", {0.55f, 0, 0}, glm::vec3(0.2f));  // reaches in to 0.45
    Box("Outside", {0.7f, 0, 0}, glm::vec3(0.2f));    // starts at 0.6
    // Spans -1.5 to 1.5, so the query sphere lies wholly inside it and touches none of its faces.
    // It must be found all the same.
    Box("Zone", {0, 0, 0}, glm::vec3(3), true);       // a big trigger around everything
    GameObject& layered = Box("Layered", {0, 0.3f, 0}, glm::vec3(0.1f));
    layered.SetLayer(7);
    // Lies well within the sphere, so being disabled is the one reason it is missing from the
    // results.
    GameObject& inert = Box("Off", {0, -0.2f, 0}, glm::vec3(0.1f));
    inert.GetComponent<BoxCollider>()->SetEnabled(false);

    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject().Name());
        return out;
    };
    // The expected lists follow the order in which the boxes were made, so moving the Box calls
    // above would change them.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.5f)),
              (std::vector<std::string>{"Inside", "Crossing", "Zone", "Layered"}))
        << "oldest first";
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.5f, kAllLayers, QueryTriggers::Ignore)),
              (std::vector<std::string>{"Inside", "Crossing", "Layered"}));
    // Clearing bit 7 of the mask takes out layer 7, and with it Layered.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.5f, ~(1u << 7), QueryTriggers::Ignore)),
              (std::vector<std::string>{"Inside", "Crossing"}));
    // A tiny sphere deep inside a solid box, the reverse of Inside lying within the larger sphere.
    EXPECT_EQ(names(Physics::OverlapSphere({0.2f, 0, 0}, 0.01f, kAllLayers, QueryTriggers::Ignore)),
              (std::vector<std::string>{"Inside"}));
}

}  // namespace
}  // namespace purr::testing
