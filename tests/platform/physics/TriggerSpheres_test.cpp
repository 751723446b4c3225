// Trigger spheres (a pet's sight, its head, a waypoint) against spheres and boxes: where they
// meet, and that the events of one step go out in one order whichever way a pair was found.
#include "PhysicsFixture.h"

namespace purr::testing {
namespace {

// Two spheres of which one at least is a trigger meet once their centres are no farther apart
// than the two radii, the radii scaled by their objects as the shape is, centres moved by the
// colliders' own centres; and whichever was made first.
TEST_F(PhysicsTest, TriggerSpheresMeetWhenTheirCentresComeWithinBothRadii) {
    struct Case {
        const char* what;
        float gap;          // between the two surfaces, along x (negative: they overlap)
        float scale = 1;    // of the second object, on every axis
        glm::vec3 centre{}; // the second collider's own centre, in its object's frame
        bool touches;
    };
    const float r0 = 1.0f, r1 = 0.08f;  // a sight and a small head
    const Case cases[] = {
        {"one inside the other", -0.5f, 1, {}, true},
        {"same centre", -(r0 + r1), 1, {}, true},
        {"2 mm into each other", -0.002f, 1, {}, true},
        {"2 mm apart", 0.002f, 1, {}, false},
        {"a hand apart", 0.1f, 1, {}, false},
        {"scaled up into reach", -0.01f, 2, {}, true},
        {"scaled up, still 2 mm short", 0.002f, 2, {}, false},
        {"its centre moved into reach", 0.05f, 1, {-0.06f, 0, 0}, true},
        {"its centre moved out of reach", -0.05f, 1, {0.06f, 0, 0}, false},
    };
    const glm::vec3 at{0.5f, 0.3f, -1.0f};
    for (const Case& c : cases)
        for (bool bothTriggers : {true, false})
            for (bool sightFirst : {true, false}) {
                const std::string what = std::string(c.what) + (bothTriggers ? ", both triggers" : ", solid head") +
                                         (sightFirst ? ", sight made first" : ", head made first");
                GameObject* sight = nullptr;
                GameObject* head = nullptr;
                auto makeSight = [&] {
                    sight = &TriggerSphere("Sight", r0);
                    sight->transform().SetPosition(at);
                    sight->AddComponent<ContactLog>();
                };
                auto makeHead = [&] {
                    head = &engine.CreateGameObject("Head");
                    const float reach = r0 + r1 * c.scale + c.gap;
                    head->transform().SetPosition(at + glm::vec3(reach, 0, 0));  // before its centre moves it
                    head->transform().SetLocalScale(glm::vec3(c.scale));
                    auto& col = head->AddComponent<SphereCollider>();
                    col.SetRadius(r1);
                    col.SetCenter(c.centre);
                    col.SetTrigger(bothTriggers);
                    head->AddComponent<ContactLog>();
                };
                if (sightFirst) {
                    makeSight();
                    makeHead();
                } else {
                    makeHead();
                    makeSight();
                }
                Run(3 * kFrame);
                const auto& seen = *sight->GetComponent<ContactLog>();
                const auto& felt = *head->GetComponent<ContactLog>();
                EXPECT_EQ(seen.Count("trigger-enter Head"), c.touches ? 1 : 0) << what;
                EXPECT_EQ(felt.Count("trigger-enter Sight"), c.touches ? 1 : 0) << what;
                EXPECT_EQ(seen.Count("trigger-stay Head") > 0, c.touches) << what;
                head->transform().SetPosition(at + glm::vec3(0, 3, 0));
                Run(3 * kFrame);
                EXPECT_EQ(seen.Count("trigger-exit Head"), c.touches ? 1 : 0) << what;
                EXPECT_EQ(felt.Count("trigger-exit Sight"), c.touches ? 1 : 0) << what;
                engine.Destroy(sight);
                engine.Destroy(head);
                Run(kFrame);
            }
}

// Writes every contact of every listener into one shared list, to show the order across objects.
class SharedLog : public Component {
  public:
    std::vector<std::string>* out = nullptr;

  protected:
    void OnTriggerEnter(Collider& o) override { Note("enter", o); }
    void OnTriggerStay(Collider& o) override { Note("stay", o); }
    bool ListensToTriggerStay() const override { return true; }
    void OnTriggerExit(Collider& o) override { Note("exit", o); }

  private:
    void Note(const char* what, Collider& o) {
        if (out) out->push_back(gameObject().Name() + " " + what + " " + o.gameObject().Name());
    }
};

// A sight meets a head, a waypoint, a body box, a ball on a body and a solid stone, all moved in
// at once in the reverse of the order they were made; the head and the waypoint meet as well.
// Each step's enters, then stays, then exits go out by the age of the pair, whatever kind of pair
// it is, and a collider switched off ends its contacts there and then, in the same order.
TEST_F(PhysicsTest, OneStepsTriggerEventsGoOutByTheAgeOfThePair) {
    std::vector<std::string> log;
    GameObject& sight = TriggerSphere("Sight", 1.0f);
    sight.AddComponent<SharedLog>().out = &log;

    auto sphere = [&](const char* name, bool trigger) -> GameObject& {
        GameObject& o = engine.CreateGameObject(name);
        auto& c = o.AddComponent<SphereCollider>();
        c.SetRadius(0.1f);
        c.SetTrigger(trigger);
        return o;
    };
    GameObject& head = sphere("Head", true);
    GameObject& waypoint = sphere("Waypoint", true);
    GameObject& body = Box("Body", {}, glm::vec3(0.2f));
    GameObject& ball = Ball("Ball", {});
    ball.GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject& stone = sphere("Stone", false);
    const std::vector<GameObject*> things{&head, &waypoint, &body, &ball, &stone};
    const float xs[] = {-0.8f, -0.65f, -0.2f, 0.3f, 0.75f};
    for (size_t i = 0; i < things.size(); ++i) {
        GameObject* o = things[i];
        o->transform().SetPosition({10.0f + 2.0f * static_cast<float>(i), 0, 0});
        o->AddComponent<SharedLog>().out = &log;
    }
    Run(2 * kFrame);
    ASSERT_EQ(log, std::vector<std::string>{});

    for (size_t i = things.size(); i-- > 0;) things[i]->transform().SetPosition({xs[i], 0, 0});
    engine.Step(kFrame);
    auto both = [](const char* a, const char* what, const char* b) {
        return std::vector<std::string>{std::string(a) + " " + what + " " + b, std::string(b) + " " + what + " " + a};
    };
    auto lines = [&](const char* what, std::vector<std::pair<const char*, const char*>> pairs) {
        std::vector<std::string> out;
        for (auto [a, b] : pairs)
            for (std::string& l : both(a, what, b)) out.push_back(l);
        return out;
    };
    const std::vector<std::pair<const char*, const char*>> all{{"Sight", "Head"}, {"Sight", "Waypoint"},
                                                               {"Sight", "Body"}, {"Sight", "Ball"},
                                                               {"Sight", "Stone"}, {"Head", "Waypoint"}};
    EXPECT_EQ(log, lines("enter", all));

    log.clear();
    engine.Step(kFrame);
    EXPECT_EQ(log, lines("stay", all));

    log.clear();
    waypoint.GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(log, lines("exit", {{"Sight", "Waypoint"}, {"Head", "Waypoint"}}));

    log.clear();
    engine.Step(kFrame);
    EXPECT_EQ(log, lines("stay", {{"Sight", "Head"}, {"Sight", "Body"}, {"Sight", "Ball"}, {"Sight", "Stone"}}));

    // The sight walks off while the ball is rolled into the head: the new pair enters first, the
    // sight's pairs leave last.
    log.clear();
    sight.transform().SetPosition({-5, 0, 0});
    ball.transform().SetPosition({-0.65f, 0, 0});
    engine.Step(kFrame);
    std::vector<std::string> expected = lines("enter", {{"Head", "Ball"}});
    for (std::string& l : lines("exit", {{"Sight", "Head"}, {"Sight", "Body"}, {"Sight", "Ball"}, {"Sight", "Stone"}}))
        expected.push_back(l);
    EXPECT_EQ(log, expected);
}

// Picks up whatever it touches that is tagged to be collected, inside the enter handler.
class Picker : public ContactLog {
  protected:
    void OnTriggerEnter(Collider& o) override {
        ContactLog::OnTriggerEnter(o);
        if (o.gameObject().CompareTag("CollectItem")) engine().Destroy(&o.gameObject());
        if (o.gameObject().CompareTag("HideItem")) o.gameObject().SetActive(false);
    }
};

TEST_F(PhysicsTest, SpheresEndedByTheEnterHandlerGoWithOneExitAndNoStay) {
    GameObject& pet = TriggerSphere("Pet", 0.5f);
    auto& log = pet.AddComponent<Picker>();
    std::vector<GameObject*> items;
    for (int i = 0; i < 4; ++i) {
        GameObject& item = engine.CreateGameObject("Item");
        item.transform().SetPosition({0.1f * static_cast<float>(i - 1), 0, 0});
        auto& s = item.AddComponent<SphereCollider>();
        s.SetRadius(0.05f);
        s.SetTrigger(i % 2 == 0);
        item.SetTag(i < 2 ? "CollectItem" : "HideItem");
        items.push_back(&item);
    }
    Run(0.2f);
    EXPECT_EQ(log.Count("trigger-enter Item"), 4);
    EXPECT_EQ(log.Count("trigger-exit Item"), 4);
    EXPECT_EQ(log.Count("trigger-stay Item"), 0);
    EXPECT_EQ(world.ColliderCount(), 1);

    // Back on, the hidden ones are met afresh.
    items[2]->SetActive(true);
    items[3]->SetActive(true);
    items[2]->SetTag("Untagged");
    items[3]->SetTag("Untagged");
    Run(0.1f);
    EXPECT_EQ(log.Count("trigger-enter Item"), 6);
    EXPECT_GT(log.Count("trigger-stay Item"), 0);
}

// A sight under its pet never sees the pet's own head below it, nor the pet's body box.
TEST_F(PhysicsTest, TriggerSpheresOfOneObjectTreeNeverPairUp) {
    GameObject& pet = Box("Pet", {}, glm::vec3(0.3f));
    auto& petLog = pet.AddComponent<ContactLog>();
    GameObject& sight = TriggerSphere("Sight", 0.6f, &pet.transform());
    auto& sightLog = sight.AddComponent<ContactLog>();
    GameObject& head = TriggerSphere("Head", 0.05f, &pet.transform());
    head.transform().SetLocalPosition({0, 0.1f, 0.1f});
    GameObject& nose = TriggerSphere("Nose", 0.02f, &head.transform());
    auto& noseLog = nose.AddComponent<ContactLog>();
    GameObject& other = TriggerSphere("Other", 0.1f);
    other.transform().SetPosition({0, 0, 0.4f});
    Run(0.1f);
    EXPECT_EQ(petLog.lines, std::vector<std::string>{});
    EXPECT_EQ(noseLog.CountPrefix("trigger-enter"), 1) << "only the sight: not its own head, nor the body";
    EXPECT_EQ(noseLog.Count("trigger-enter Sight"), 1);
    // Sight and head are siblings, not one under the other: they do meet.
    EXPECT_EQ(sightLog.Count("trigger-enter Head"), 1);
    EXPECT_EQ(sightLog.Count("trigger-enter Other"), 1);
    EXPECT_EQ(sightLog.Count("trigger-enter Pet"), 0);
}

}  // namespace
}  // namespace purr::testing

namespace purr::testing {
namespace {

// A stone lying in a sight is put on a body and taken off it again while it lies there: the
// contact goes on throughout, with no exit and no second enter, and once it is off the body again
// it stays in every step.
TEST_F(PhysicsTest, AContactGoesOnWhenItsSolidSideGoesOntoABodyAndOffAgain) {
    struct Case {
        const char* what;
        bool kinematic;
    } cases[] = {{"kinematic body", true}, {"dynamic body without gravity", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& sight = TriggerSphere("Sight", 1.0f);
        auto& log = sight.AddComponent<ContactLog>();
        GameObject& stone = engine.CreateGameObject("Stone");
        stone.transform().SetPosition({0.3f, 0, 0});
        stone.AddComponent<SphereCollider>().SetRadius(0.1f);
        Run(2 * kFrame);
        ASSERT_EQ(log.Count("trigger-enter Stone"), 1);

        auto& rb = stone.AddComponent<Rigidbody>();
        rb.SetKinematic(c.kinematic);
        rb.SetUseGravity(false);
        Run(3 * kFrame);
        EXPECT_GE(log.Count("trigger-stay Stone"), 3) << "it stays on the body";
        engine.Destroy(&rb);
        const int before = log.Count("trigger-stay Stone");
        Run(3 * kFrame);
        EXPECT_EQ(log.Count("trigger-stay Stone"), before + 3) << "one stay a step once off the body";
        EXPECT_EQ(log.Count("trigger-enter Stone"), 1);
        EXPECT_EQ(log.Count("trigger-exit Stone"), 0);

        stone.transform().SetPosition({5, 0, 0});
        Run(2 * kFrame);
        EXPECT_EQ(log.Count("trigger-exit Stone"), 1);
        engine.Destroy(&sight);
        engine.Destroy(&stone);
        Run(kFrame);
    }
}

}  // namespace
}  // namespace purr::testing
