// Rigid bodies: impulses and the other force modes, coming to rest, the kinematic switch, and
// scenery that wakes a sleeping body when it is moved into it.
#include "PhysicsFixture.h"

namespace purr::testing {
namespace {

// The bool goes to Floor and picks its kind: true is MeshFloor, false is BoxFloor, as the suite's
// name generator says. Both floors must give the same flight and rest.
class BallOnFloorTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BallOnFloorTest, AnImpulseMovesTheBallWhichThenRestsOnTheFloor) {
    Floor(GetParam());
    GameObject& ball = Ball("Ball", {0, 0.1f, 0}, 0.1f, 0.5f);
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetDrag(0.5f);
    rb.SetAngularDrag(2.0f);
    // The ball starts one radius above the floor, so this half second must leave it at 0.1. The
    // ASSERT stops the test if it sank or bounced, since the later heights would mean nothing.
    Run(0.5f);
    ASSERT_NEAR(ball.transform().Position().y, 0.1f, 0.01f);

    // The mass is 0.5, so the impulse gives 0.5 / 0.5 = 1 along x and 1.5 / 0.5 = 3 upwards. Both
    // are read before any step, so this mode must change the velocity inside the call.
    rb.AddForce({0.5f, 1.5f, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-3f) << "impulse / mass, at once";
    EXPECT_NEAR(rb.Velocity().y, 3.0f, 1e-3f);

    // The height is sampled after every step because the ball may be down again by the end. With
    // gravity near 9.8 a start at 3 m/s rises at most about 0.46 above 0.1, and drag takes a
    // little off that.
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        engine.Step(kFrame);
        highest = std::max(highest, ball.transform().Position().y);
    }
    EXPECT_GT(highest, 0.4f) << "it flew";
    Run(5.0f);
    const glm::vec3 p = ball.transform().Position();
    EXPECT_NEAR(p.y, 0.1f, 0.01f) << "back on the floor, not in it";
    // Drag and the roll along the floor decide where it stops, so only a lower bound is asked for.
    EXPECT_GT(p.x, 0.3f) << "moved the way it was pushed";
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    EXPECT_LT(glm::length(rb.Velocity()), 0.05f) << "at rest";
}

INSTANTIATE_TEST_SUITE_P(Floors, BallOnFloorTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MeshFloor" : "BoxFloor"; });

// One row of the table below. The name becomes the test's suffix, so it must be unique and hold
// only letters, digits or underscores.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // after one fixed step, for (1, 0, 0) on a 2 kg body
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, EachModeScalesByMassAndTimeAsNamed) {
    GameObject& ball = Ball("Ball", {0, 5, 0}, 0.1f, 2.0f);
    auto& rb = *ball.GetComponent<Rigidbody>();
    // With gravity on, the check that y stays within 1e-6 of zero would fail in the first step.
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    rb.AddForce({1, 0, 0}, GetParam().mode);
    engine.Step(kFrame);
    EXPECT_NEAR(rb.Velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(rb.Velocity().y, 0.0f, 1e-6f);
    // No force is added before this second step. A Force that was kept would double the speed from
    // about 0.0083 to 0.0167, well outside the tolerance.
    engine.Step(kFrame);
    EXPECT_NEAR(rb.Velocity().x, GetParam().expectedSpeed, 1e-4f) << "forces last one step only";
}

// The push is 1 and the mass 2. Impulse gives 1 / 2, VelocityChange leaves the mass out and gives
// 1, Force gives 1 / 2 over a sixtieth of a second, and Acceleration gives 1 over the same time.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Impulse", ForceMode::Impulse, 0.5f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 1.0f},
                                           ForceCase{"Force", ForceMode::Force, 0.5f / 60},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 1.0f / 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AKinematicBodyIgnoresGravityAndForcesUntilSwitchedBack) {
    GameObject& held = Ball("Held", {0, 2, 0});
    auto& rb = *held.GetComponent<Rigidbody>();
    rb.SetKinematic(true);
    // A dynamic ball beside the held one proves that gravity is at work; it falls about 1.2 in the
    // half second.
    GameObject& loose = Ball("Loose", {1, 2, 0});
    Run(0.5f);
    EXPECT_FLOAT_EQ(held.transform().Position().y, 2.0f);
    EXPECT_LT(loose.transform().Position().y, 1.0f) << "the control falls";

    // Both calls are made while the body is kinematic, and neither may move it or show in its
    // velocity.
    rb.AddForce({0, 5, 0}, ForceMode::Impulse);
    rb.SetVelocity({3, 0, 0});
    Run(0.5f);
    EXPECT_EQ(held.transform().Position(), glm::vec3(0, 2, 0));
    EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));

    rb.SetKinematic(false);
    Run(0.5f);
    EXPECT_LT(held.transform().Position().y, 1.0f) << "falls once dynamic again";
}

TEST_F(PhysicsTest, SwitchingToKinematicMidFallStopsTheBodyWhereItIs) {
    GameObject& ball = Ball("Ball", {0, 5, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    Run(0.5f);
    // Makes sure there is real speed to lose before the switch.
    ASSERT_LT(rb.Velocity().y, -3.0f);
    rb.SetKinematic(true);
    // One step lets the switch reach the simulation before the place is noted; from then on the
    // position must not change by a single bit.
    engine.Step(kFrame);
    const glm::vec3 caught = ball.transform().Position();
    Run(1.0f);
    EXPECT_EQ(ball.transform().Position(), caught);
    // Carried by hand: it follows its transform.
    ball.transform().SetPosition({1, 1, 1});
    Run(0.1f);
    EXPECT_EQ(ball.transform().Position(), glm::vec3(1, 1, 1));
}

TEST_F(PhysicsTest, SettingTheTransformOfADynamicBodyTeleportsIt) {
    Floor();
    GameObject& ball = Ball("Ball", {0, 0.1f, 0});
    Run(1.0f);
    ball.transform().SetPosition({2, 1, 0});
    // Only one step, so the fall is a few millimetres and y lands just below 1.
    engine.Step(kFrame);
    EXPECT_NEAR(ball.transform().Position().x, 2.0f, 1e-4f);
    EXPECT_LT(ball.transform().Position().y, 1.0f) << "and it falls from there";
    EXPECT_GT(ball.transform().Position().y, 0.9f);
}

TEST_F(PhysicsTest, FrozenAxesStayPutUnderGravityAndPushes) {
    GameObject& ball = Ball("Ball", {0, 2, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // The push has an upward part too, so the frozen y must hold against both gravity and a direct
    // velocity change, while 1 m/s along x still carries the ball 1 m.
    rb.AddForce({1, 1, 0}, ForceMode::VelocityChange);
    Run(1.0f);
    EXPECT_FLOAT_EQ(ball.transform().Position().y, 2.0f);
    EXPECT_NEAR(ball.transform().Position().x, 1.0f, 0.02f);
}

// Something moved by its transform into a ball that has gone to sleep.
class PushTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PushTest, MovingSceneryWakesAndPushesASleepingBall) {
    Floor();
    GameObject& ball = Ball("Ball", {0, 0.1f, 0});
    GameObject& pusher = Box("Pusher", {-1, 0.15f, 0}, glm::vec3(0.3f));
    if (GetParam()) pusher.AddComponent<Rigidbody>().SetKinematic(true);
    Run(4.0f);
    // Without this the ball might still be awake, and the test would say nothing about waking it.
    ASSERT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
    // The box's centre goes from x = -1 to 0 in sixty steps, ending where the ball's centre began,
    // so the ball has to be ahead of it by then.
    for (int i = 0; i < 60; ++i) {
        pusher.transform().SetPosition(pusher.transform().Position() + glm::vec3(1.0f / 60, 0, 0));
        engine.Step(kFrame);
    }
    EXPECT_GT(ball.transform().Position().x, 0.1f);
    EXPECT_GT(ball.transform().Position().x, pusher.transform().Position().x)
        << "pushed ahead, not passed through";
}

INSTANTIATE_TEST_SUITE_P(Pushers, PushTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "KinematicBody" : "BareCollider"; });

}  // namespace
}  // namespace purr::testing
