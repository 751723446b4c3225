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

namespace purr::testing {
namespace {

// A sensor with contact tags pairs only with what carries one of them, whatever stands in it, and
// nothing on the other side hears of it either.
TEST_F(PhysicsTest, ContactTagsLetOnlyTheirTagsPairWithASensor) {
    struct Case {
        const char* what;
        const char* tag;
        bool body;  // a dynamic ball rather than scenery
        bool pairs;
    } cases[] = {
        {"watched scenery", "Head", false, true},   {"watched body", "Ball", true, true},
        {"other scenery", "Untagged", false, false}, {"other body", "Untagged", true, false},
        {"other sensor", "Sensor", false, false},
    };
    GameObject& sensor = Box("Sensor", {0, 1, 0}, {2, 2, 2}, true);
    sensor.SetTag("Sensor");
    sensor.GetComponent<BoxCollider>()->SetContactTags({"Head", "Ball"});
    auto& heard = sensor.AddComponent<ContactLog>();
    std::vector<ContactLog*> others;
    for (const Case& c : cases) {
        GameObject& o = c.body ? Ball(c.what, {0, 1, 0}) : Box(c.what, {0, 1, 0}, {0.2f, 0.2f, 0.2f}, c.tag == std::string("Sensor"));
        o.SetTag(c.tag);
        if (c.body) o.GetComponent<Rigidbody>()->SetUseGravity(false);
        others.push_back(&o.AddComponent<ContactLog>());
    }
    Run(kFrame * 3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(heard.Count(std::string("trigger-enter ") + c.what), c.pairs ? 1 : 0) << c.what;
        EXPECT_EQ(others[i]->Count("trigger-enter Sensor"), c.pairs ? 1 : 0) << c.what;
        EXPECT_EQ(others[i]->CountPrefix("trigger-stay Sensor") > 0, c.pairs) << c.what;
    }
}

TEST_F(PhysicsTest, ATagOrContactTagsChangedInViewAreTakenUpAtTheNextStep) {
    GameObject& sensor = Box("Sensor", {0, 1, 0}, {2, 2, 2}, true);
    auto& tags = *sensor.GetComponent<BoxCollider>();
    tags.SetContactTags({"Head"});
    auto& heard = sensor.AddComponent<ContactLog>();
    GameObject& thing = Box("Thing", {0, 1, 0}, {0.2f, 0.2f, 0.2f});
    Run(kFrame * 2);
    EXPECT_EQ(heard.CountPrefix("trigger-enter"), 0);

    thing.SetTag("Head");  // becomes something the sensor watches
    Run(kFrame * 2);
    EXPECT_EQ(heard.Count("trigger-enter Thing"), 1);
    thing.SetTag("Untagged");
    Run(kFrame * 2);
    EXPECT_EQ(heard.Count("trigger-exit Thing"), 1);

    tags.SetContactTags({});  // every collider again
    Run(kFrame * 2);
    EXPECT_EQ(heard.Count("trigger-enter Thing"), 2);
    tags.SetContactTags({"Drone"});
    Run(kFrame * 2);
    EXPECT_EQ(heard.Count("trigger-exit Thing"), 2);
    EXPECT_EQ(heard.Count("trigger-enter Thing"), 2);
}

}  // namespace
}  // namespace purr::testing
