// The world's clock: fixed steps whatever the frame rate, none while time stands still, and a
// cap on how many one long frame may run.
#include "PhysicsFixture.h"

namespace purr::testing {
namespace {

// Where a free-falling ball is after `seconds` of frames of `frame` seconds.
float FallAfter(float frame, float seconds, float timeScale = 1.0f) {
    ManualClock clock;
    Engine engine{clock};
    engine.SetTimeScale(timeScale);
    GameObject& ball = engine.CreateGameObject("Ball");
    ball.transform().SetPosition({0, 10, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    for (int i = 0; i < static_cast<int>(seconds / frame + 0.5f); ++i) engine.Step(frame);
    return ball.transform().Position().y;
}

class FrameRateTest : public ::testing::TestWithParam<float> {};

TEST_P(FrameRateTest, ASecondOfFramesIsSixtyStepsAtAnyFrameRate) {
    const float reference = FallAfter(1.0f / 60, 1.0f);
    ASSERT_LT(reference, 6.0f) << "it fell about 4.9 m";
    EXPECT_FLOAT_EQ(FallAfter(GetParam(), 1.0f), reference);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateTest,
                         ::testing::Values(1.0f / 30, 1.0f / 50, 1.0f / 120, 1.0f / 144));

TEST(PhysicsClockTest, NothingMovesWhileTimeStandsStill) {
    EXPECT_EQ(FallAfter(1.0f / 60, 1.0f, 0.0f), 10.0f);
}

TEST(PhysicsClockTest, ALongFrameRunsAtMostTheCapOfSteps) {
    ManualClock clock;
    Engine engine{clock};
    auto& world = engine.Service<PhysicsWorld>();
    world.SetMaxSubSteps(3);
    GameObject& ball = engine.CreateGameObject("Ball");
    ball.transform().SetPosition({0, 10, 0});
    ball.AddComponent<SphereCollider>();
    auto& rb = ball.AddComponent<Rigidbody>();
    engine.Step(1.0f);  // a hitch
    EXPECT_NEAR(rb.Velocity().y, -9.81f * 3 / 60, 1e-3f);
    engine.Step(1.0f / 60);
    EXPECT_NEAR(rb.Velocity().y, -9.81f * 4 / 60, 1e-3f) << "the rest of the hitch was dropped";
}

}  // namespace
}  // namespace purr::testing
