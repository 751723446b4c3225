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

namespace purr::testing {
namespace {

// A sphere and a box of which one is a trigger meet exactly when the sphere reaches the box, its
// corners rounded by the box's 1 cm margin as for every other shape pair, from every side, at any
// turn of the box, and whichever of the two came first.
TEST_F(PhysicsTest, ATriggerSphereAndABoxMeetWhereTheSphereReachesTheBox) {
    const glm::vec3 half{0.2f, 0.1f, 0.3f};
    const float radius = 0.1f;
    const glm::vec3 corner = glm::normalize(glm::vec3(1, 1, 1));
    struct Case {
        const char* where;
        glm::vec3 local;  // the sphere's centre in the box's frame
        bool touches;
    };
    const Case cases[] = {
        {"at the box's centre", {0, 0, 0}, true},
        {"inside, by the side", {0.19f, 0.0f, -0.25f}, true},
        {"3 mm into the side", {half.x + radius - 0.003f, 0.05f, 0.1f}, true},
        {"3 mm off the side", {half.x + radius + 0.003f, 0.05f, 0.1f}, false},
        {"3 mm onto the top", {-0.1f, half.y + radius - 0.003f, -0.2f}, true},
        {"3 mm above the top", {-0.1f, half.y + radius + 0.003f, -0.2f}, false},
        {"3 mm into the far end", {0.0f, 0.0f, -(half.z + radius - 0.003f)}, true},
        {"off the far end", {0.0f, 0.0f, -(half.z + radius + 0.003f)}, false},
        {"near a corner", half + corner * 0.085f, true},
        {"clear of a corner", half + corner * 0.105f, false},
        {"clear of an edge", {half.x + 0.075f, half.y + 0.075f, 0.0f}, false},
        {"on an edge", {half.x + 0.06f, half.y + 0.06f, 0.0f}, true},
    };
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(0.2f, 1, 0.1f)));
    const glm::vec3 at{1.0f, 0.5f, -2.0f};
    for (const Case& c : cases)
        for (bool sphereIsTrigger : {true, false})
            for (bool sphereFirst : {true, false}) {
                const std::string what = std::string(c.where) + (sphereIsTrigger ? ", sphere" : ", box") +
                                         " the trigger" + (sphereFirst ? ", sphere made first" : ", box made first");
                GameObject* sphere = nullptr;
                GameObject* box = nullptr;
                auto makeSphere = [&] {
                    sphere = &engine.CreateGameObject("Sphere");
                    sphere->transform().SetPosition(at + turn * c.local);
                    auto& col = sphere->AddComponent<SphereCollider>();
                    col.SetRadius(radius);
                    col.SetTrigger(sphereIsTrigger);
                    sphere->AddComponent<ContactLog>();
                };
                auto makeBox = [&] {
                    box = &Box("Box", at, 2.0f * half, !sphereIsTrigger);
                    box->transform().SetRotation(turn);
                };
                if (sphereFirst) {
                    makeSphere();
                    makeBox();
                } else {
                    makeBox();
                    makeSphere();
                }
                Run(3 * kFrame);
                const auto& log = *sphere->GetComponent<ContactLog>();
                EXPECT_EQ(log.Count("trigger-enter Box"), c.touches ? 1 : 0) << what;
                // Moved well clear, the pair ends with one exit.
                sphere->transform().SetPosition(at + glm::vec3(0, 2, 0));
                Run(3 * kFrame);
                EXPECT_EQ(log.Count("trigger-exit Box"), c.touches ? 1 : 0) << what;
                engine.Destroy(sphere);
                engine.Destroy(box);
                Run(kFrame);
            }
}

}  // namespace
}  // namespace purr::testing
