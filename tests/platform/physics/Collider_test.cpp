// Contact events: triggers entered and left by every kind of mover, collisions on both objects,
// and contacts that end because a collider went away in the middle of them.
#include "PhysicsFixture.h"

namespace purr::testing {
namespace {

// Sets up pairs of objects that overlap or collide, steps the engine and compares the text lines
// each side's ContactLog wrote. Most tests run once per table entry: how the mover travels, how a
// contact ends, or whether the floor is a box or a mesh. PhysicsTest gives each test its own
// engine and world, so counts start from zero. Events arrive while the engine steps, so a test
// changes the scene, runs some frames and then reads the logs.
enum class Mover { Transform, KinematicBody, Controller };

struct MoverCase {
    const char* name;
    Mover mover;
};

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<MoverCase> {};

// A pet-sized capsule walks at 1 m/s straight through a waypoint on the floor.
TEST_P(TriggerPassTest, PetWalkingThroughAWaypointGetsOneEnterAndOneExit) {
    Floor();
    GameObject& wp = engine.CreateGameObject("Waypoint");
    wp.SetTag("Waypoint");
    // The sphere's radius equals its height above the floor, so it spans y = 0 to 0.3, the same
    // band as the pet's capsule below.
    wp.transform().SetPosition({0, 0.15f, 0});
    auto& wpCol = wp.AddComponent<SphereCollider>();
    wpCol.SetRadius(0.15f);
    wpCol.SetTrigger(true);
    auto& wpLog = wp.AddComponent<ContactLog>();

    GameObject& pet = engine.CreateGameObject("Pet");
    pet.SetTag("Cat");
    pet.transform().SetPosition({-1, 0, 0});
    CharacterController* cc = nullptr;
    if (GetParam().mover == Mover::Controller) {
        cc = &pet.AddComponent<CharacterController>();
        cc->SetRadius(0.1f);
        cc->SetHeight(0.3f);
        // Half the height of 0.3, which puts the bottom of the shape at the object's origin. The
        // pet can then stand at y = 0 on the floor's top.
        cc->SetCenter({0, 0.15f, 0});
        cc->SetSkinWidth(0.01f);
    } else {
        auto& cap = pet.AddComponent<CapsuleCollider>();
        cap.SetRadius(0.1f);
        cap.SetHeight(0.3f);
        cap.SetCenter({0, 0.15f, 0});
        // Kinematic, so gravity and contacts don't move the pet and its path is the one the loop
        // below sets.
        if (GetParam().mover == Mover::KinematicBody) pet.AddComponent<Rigidbody>().SetKinematic(true);
    }
    auto& petLog = pet.AddComponent<ContactLog>();

    // 120 frames of 1/60 m carry the pet 2 m, from x = -1 to about 1. The shapes touch while the
    // centres are within 0.15 + 0.1 = 0.25 m, so the overlap lasts about 0.5 m or 30 frames, far
    // more than the three stays asked for.
    for (int frame = 0; frame < 120; ++frame) {
        // The step comes before the move, so physics sees a position one frame later. The extra
        // step after the loop takes in the last move.
        engine.Step(kFrame);
        const glm::vec3 step(kFrame, 0, 0);
        // A controller travels through Move, with a slight downward push that keeps it on the
        // floor. The other two movers are placed by their transform, at a constant height.
        if (cc)
            cc->Move(step + glm::vec3(0, -0.01f, 0));
        else
            pet.transform().SetPosition(pet.transform().Position() + step);
    }
    engine.Step(kFrame);
    ASSERT_GT(pet.transform().Position().x, 0.8f) << "the waypoint must not block the pet";

    EXPECT_EQ(petLog.Count("trigger-enter Waypoint"), 1);
    EXPECT_EQ(petLog.Count("trigger-exit Waypoint"), 1);
    EXPECT_GE(petLog.Count("trigger-stay Waypoint"), 3);
    EXPECT_EQ(wpLog.Count("trigger-enter Pet"), 1);
    EXPECT_EQ(wpLog.Count("trigger-exit Pet"), 1);
    // In that order: enter, stays, exit.
    std::vector<std::string> aboutWaypoint;
    // Drops a line equal to the one before it, so a run of stays counts once: enter, stay, stay,
    // exit becomes enter, stay, exit. A stay after the exit, or a second enter, would still show
    // up as an extra entry.
    for (const auto& l : petLog.lines)
        if (l.find("Waypoint") != std::string::npos && (aboutWaypoint.empty() || aboutWaypoint.back() != l))
            aboutWaypoint.push_back(l);
    EXPECT_EQ(aboutWaypoint, (std::vector<std::string>{"trigger-enter Waypoint", "trigger-stay Waypoint",
                                                       "trigger-exit Waypoint"}));
    // A controller touching the floor doesn't upset this, since ContactLog writes those contacts
    // with the prefix "hit".
    EXPECT_EQ(petLog.CountPrefix("collision"), 0) << "nothing here is a dynamic body";
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerPassTest,
                         ::testing::Values(MoverCase{"Transform", Mover::Transform},
                                           MoverCase{"KinematicBody", Mover::KinematicBody},
                                           MoverCase{"Controller", Mover::Controller}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- contacts that end because one side went away ---

enum class Ending { DestroyPet, DisablePetCollider, DeactivatePet, DestroyWaypoint, DisableWaypointCollider };

struct EndingCase {
    const char* name;
    Ending ending;
    bool comesBack;  // switching it on again makes a fresh enter
};

// Starts each case with the pet already inside the waypoint and one enter logged on both sides, so
// the test body has only the ending to deal with.
class ContactEndingTest : public PhysicsTest, public ::testing::WithParamInterface<EndingCase> {
  protected:
    // These point at objects made through the engine and own nothing. Once a case destroys one
    // side, the pointers to that object and to its log must not be used again.
    GameObject* pet = nullptr;
    GameObject* wp = nullptr;
    ContactLog* petLog = nullptr;
    ContactLog* wpLog = nullptr;

    void SetUp() override {
        // The trigger spans x = -0.2 to 0.2 and the pet x = 0 to 0.2, so they overlap from the
        // first step without any movement. Neither has a Rigidbody, so nothing drifts apart by
        // itself.
        wp = &Box("Waypoint", {0, 0, 0}, glm::vec3(0.4f), true);
        wpLog = &wp->AddComponent<ContactLog>();
        pet = &Box("Pet", {0.1f, 0, 0}, glm::vec3(0.2f));
        petLog = &pet->AddComponent<ContactLog>();
        Run(0.1f);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the endings are never
        // judged on a contact that didn't begin.
        ASSERT_EQ(wpLog->Count("trigger-enter Pet"), 1);
        ASSERT_EQ(petLog->Count("trigger-enter Waypoint"), 1);
    }
};

TEST_P(ContactEndingTest, TheOtherSideHearsExactlyOneExit) {
    const Ending e = GetParam().ending;
    const bool petGoes =
        e == Ending::DestroyPet || e == Ending::DisablePetCollider || e == Ending::DeactivatePet;
    // Chosen before the switch, while both logs exist. It is the log on the object that stays, so
    // reading it after a Destroy is valid.
    ContactLog& survivor = petGoes ? *wpLog : *petLog;
    const std::string exitLine = petGoes ? "trigger-exit Pet" : "trigger-exit Waypoint";
    const std::string enterLine = petGoes ? "trigger-enter Pet" : "trigger-enter Waypoint";

    switch (e) {
        case Ending::DestroyPet:
            engine.Destroy(pet);
            break;
        case Ending::DisablePetCollider:
            pet->GetComponent<BoxCollider>()->SetEnabled(false);
            break;
        case Ending::DeactivatePet:
            pet->SetActive(false);
            break;
        case Ending::DestroyWaypoint:
            engine.Destroy(wp);
            break;
        case Ending::DisableWaypointCollider:
            wp->GetComponent<BoxCollider>()->SetEnabled(false);
            break;
    }
    // 15 frames, enough for a repeated exit or a false new enter to show in the counts.
    Run(0.25f);
    EXPECT_EQ(survivor.Count(exitLine), 1);
    EXPECT_EQ(survivor.Count(enterLine), 1) << "no new enter while it is gone";

    // The Destroy cases carry false here, as there is no object left to switch on. The three
    // others undo exactly what the first switch did.
    if (GetParam().comesBack) {
        switch (e) {
            case Ending::DisablePetCollider:
                pet->GetComponent<BoxCollider>()->SetEnabled(true);
                break;
            case Ending::DeactivatePet:
                pet->SetActive(true);
                break;
            case Ending::DisableWaypointCollider:
                wp->GetComponent<BoxCollider>()->SetEnabled(true);
                break;
            default:
                break;
        }
        Run(0.1f);
        // One enter from SetUp and one from the return. The exit count stays at 1, because coming
        // back must not end anything.
        EXPECT_EQ(survivor.Count(enterLine), 2);
        EXPECT_EQ(survivor.Count(exitLine), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, ContactEndingTest,
                         ::testing::Values(EndingCase{"DestroyPet", Ending::DestroyPet, false},
                                           EndingCase{"DisablePetCollider", Ending::DisablePetCollider, true},
                                           EndingCase{"DeactivatePet", Ending::DeactivatePet, true},
                                           EndingCase{"DestroyWaypoint", Ending::DestroyWaypoint, false},
                                           EndingCase{"DisableWaypointCollider",
                                                      Ending::DisableWaypointCollider, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Picks up whatever collectible it touches, by destroying it inside the enter handler.
class Collector : public ContactLog {
  protected:
    // The base class logs first, because it reads the other object's name, which has to happen
    // before that object is given to Destroy.
    void OnTriggerEnter(Collider& o) override {
        ContactLog::OnTriggerEnter(o);
        if (o.gameObject().CompareTag("CollectItem")) engine().Destroy(&o.gameObject());
    }
};

TEST_F(PhysicsTest, AnItemDestroyedByTheEnterHandlerEndsWithAnExit) {
    // Spans x = -0.15 to 0.15, and the three items below, 0.1 wide and centred at -0.1, 0 and 0.1,
    // fill exactly that width. They all enter together, so several objects are destroyed during
    // one round of contacts.
    GameObject& pet = Box("Pet", {0, 0, 0}, glm::vec3(0.3f), true);
    auto& log = pet.AddComponent<Collector>();
    std::vector<GameObject*> items;
    for (int i = 0; i < 3; ++i) {
        GameObject& item = Box("Item", {0.1f * (i - 1), 0, 0}, glm::vec3(0.1f));
        item.SetTag("CollectItem");
        items.push_back(&item);
    }
    // Tests false once its object is gone, which the raw pointers in items can't tell.
    WeakRef<GameObject> first(items[0]);
    Run(0.2f);
    EXPECT_FALSE(first) << "collected in the first contact";
    EXPECT_EQ(log.Count("trigger-enter Item"), 3);
    EXPECT_EQ(log.Count("trigger-exit Item"), 3);
    // ContactLog does listen for stays, so zero means each item was gone before its contact could
    // last into another step.
    EXPECT_EQ(log.Count("trigger-stay Item"), 0);
    // The pet's own box is the one that remains.
    EXPECT_EQ(world.ColliderCount(), 1);
}

TEST_F(PhysicsTest, CollidersOfOneObjectTreeNeverPairUp) {
    // A holder's body box with its vision trigger in front, overlapping it.
    GameObject& holder = Box("Holder", {0, 0, 0}, glm::vec3(0.3f));
    auto& holderLog = holder.AddComponent<ContactLog>();
    GameObject& vision = engine.CreateGameObject("Vision", &holder.transform());
    vision.transform().SetLocalPosition({0, 0, 0.2f});
    // The radius keeps its default, which must reach Head's near face at z = 0.45, about 0.25 m
    // from this sphere's centre at 0.2. The holder's front face at 0.15 is nearer still, so only
    // their shared tree keeps that pair apart.
    vision.AddComponent<SphereCollider>().SetTrigger(true);
    auto& visionLog = vision.AddComponent<ContactLog>();
    // Another pet's head in front of both.
    GameObject& head = Box("Head", {0, 0, 0.5f}, glm::vec3(0.1f));
    Run(0.1f);
    EXPECT_EQ(holderLog.lines, std::vector<std::string>{});
    EXPECT_EQ(visionLog.Count("trigger-enter Head"), 1);
    // Counts enters by any name, so one from Holder would make it 2.
    EXPECT_EQ(visionLog.CountPrefix("trigger-enter"), 1);
    (void)head;
}

// --- collisions ---

class CollisionTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks the floor: false for the box slab, true for the triangle mesh.
TEST_P(CollisionTest, ABallLandingAndLeavingTellsBothObjectsOnce) {
    GameObject& floor = Floor(GetParam());
    floor.SetTag("Ground");
    auto& floorLog = floor.AddComponent<ContactLog>();
    GameObject& ball = Ball("Ball", {0, 1, 0}, 0.1f);
    ball.SetTag("Ball");
    auto& ballLog = ball.AddComponent<ContactLog>();

    Run(2.0f);  // falls, bounces a little, settles
    // At rest there is one more enter than exits, however often the ball bounced: two bounces give
    // three enters and two exits.
    EXPECT_EQ(ballLog.Count("collision-enter Floor"), ballLog.Count("collision-exit Floor") + 1)
        << "still touching at rest";
    EXPECT_LE(ballLog.Count("collision-enter Floor"), 3) << "no flicker while resting";
    EXPECT_EQ(floorLog.Count("collision-enter Ball"), ballLog.Count("collision-enter Floor"));
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(ballLog.collisions.empty());
    const Collision& landing = ballLog.collisions.front();
    EXPECT_EQ(landing.gameObject().Tag(), "Ground");
    // The field holds the other side's body. The floor has none, so the ball sees null, while the
    // floor's own record names the ball's Rigidbody.
    EXPECT_EQ(landing.rigidbody, nullptr);
    ASSERT_FALSE(landing.contacts.empty());
    EXPECT_GT(landing.contacts[0].normal.y, 0.9f) << "points from the floor to the ball";
    // A drop of 0.9 m ends at about 4.2 m/s, so -2 leaves plenty of room.
    EXPECT_LT(landing.relativeVelocity.y, -2.0f) << "the ball was falling onto it";
    EXPECT_EQ(floorLog.collisions.front().rigidbody, ball.GetComponent<Rigidbody>());
    // Each side gets the normal pointing towards itself, so the floor sees the reverse of the
    // ball's.
    EXPECT_LT(floorLog.collisions.front().contacts[0].normal.y, -0.9f);

    const int entersBefore = ballLog.Count("collision-enter Floor");
    // 0.8 N·s on a 1 kg ball gives 0.8 m/s upwards. After 0.1 s it is still about 3 cm up, so it
    // has left the floor and not landed again, and the exits catch up with the earlier enters.
    ball.GetComponent<Rigidbody>()->AddForce({0, 0.8f, 0}, ForceMode::Impulse);
    Run(0.1f);
    EXPECT_EQ(ballLog.Count("collision-exit Floor"), entersBefore);
    EXPECT_EQ(floorLog.Count("collision-exit Ball"), entersBefore);
}

INSTANTIATE_TEST_SUITE_P(Floors, CollisionTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MeshFloor" : "BoxFloor"; });

TEST_F(PhysicsTest, AColliderOnAChildMakesPartOfItsParentsBody) {
    Floor();
    auto& floorLog = engine.Find("Floor")->AddComponent<ContactLog>();
    GameObject& toy = engine.CreateGameObject("Toy");
    toy.transform().SetPosition({0, 1, 0});
    auto& body = toy.AddComponent<Rigidbody>();
    // Keeps the sphere straight above the toy's origin. If the body could tip over, the two
    // heights checked below would no longer follow from the 0.5 offset.
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto& toyLog = toy.AddComponent<ContactLog>();
    GameObject& shell = engine.CreateGameObject("Shell", &toy.transform());
    shell.transform().SetLocalPosition({0, 0.5f, 0});
    auto& sphere = shell.AddComponent<SphereCollider>();
    sphere.SetRadius(0.1f);
    auto& shellLog = shell.AddComponent<ContactLog>();

    Run(2.0f);
    EXPECT_EQ(sphere.AttachedRigidbody(), &body);
    EXPECT_NEAR(shell.transform().Position().y, 0.1f, 0.02f) << "rests on its child's sphere";
    // The sphere's centre rests one radius up, at 0.1, and the toy's origin is 0.5 below that. The
    // toy has no collider of its own, so nothing stops its origin from sinking under the floor.
    EXPECT_NEAR(toy.transform().Position().y, -0.4f, 0.02f);
    EXPECT_GE(toyLog.Count("collision-enter Floor"), 1) << "the body's object hears it";
    EXPECT_GE(shellLog.Count("collision-enter Floor"), 1) << "so does the collider's";
    // The floor's record names Shell, which carries the collider, and not Toy, which carries the
    // body.
    EXPECT_GE(floorLog.Count("collision-enter Shell"), 1) << "the other side is the collider's object";
}

}  // namespace
}  // namespace purr::testing
