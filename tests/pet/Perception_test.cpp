// What pets notice and how their heads follow it, on the real play stage: the sight's list, the
// head fading to a target and back, the head kept still while asleep, things that vanish from
// view, and a cat's swat at a neighbour in front of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "pet/CatAI_Stroll.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "pet/CatCtrl_AI.h"
#include "pet/CatSetter_Play.h"
#include "pet/Detector.h"
#include "pet/LookAt.h"
#include "pet/PunchNearObj.h"
#include "platform/anim/HeadGaze.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "play/PlaceItemRefs.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

using platform::GameObject;
using platform::WeakRef;
using testing::PlayPet;
using Mode = CatCtrl_AI::ReturnStillMode;

const glm::vec3 kSpot{0.0f, 0.0f, 0.0f};

class PerceptionTest : public testing::PlayPetsFixture {
  protected:
    Detector& Sight(int i) { return *Holder(i).GetComponentInChildren<Detector>(); }
    LookAt& Look(int i) { return *Holder(i).GetComponentInChildren<LookAt>(); }
    platform::HeadGaze& Gaze(int i) { return *Look(i).ik.Get(); }

    // The stage's own toys wander into view; the cases bring their own things to look at.
    void ClearToys() {
        auto* refs = E().FindObjectOfType<PlaceItemRefs>();
        ASSERT_NE(refs, nullptr);
        for (auto* list : {&refs->balls, &refs->drones, &refs->roombas})
            for (GameObject* o : *list) o->SetActive(false);
        Run(kFrame);
    }
    // A pet standing at rest at `at`, facing +z, that will not get up on its own during a case.
    void Rest(int i, const glm::vec3& at, const char* motion = CatAnim::STAND) {
        Holder(i).transform().SetPositionAndRotation(at, glm::quat(1, 0, 0, 0));
        Ctrl(i).ReturnStill(Mode::NoMotionChange);
        Ctrl(i).stillWaitTime = 1000.0f;
        Ctrl(i).temporalStopLookIK = false;
        Holder(i).GetComponent<CatAnim>()->SetAnim(motion);
        Run(1.0);
    }
    // A small thing with the given tag, parked out of everyone's sight until a case moves it.
    GameObject& Thing(const std::string& tag) {
        GameObject& o = E().CreateGameObject("Thing_" + tag);
        o.SetTag(tag);
        o.transform().SetPosition({40.0f, 5.0f, 40.0f});
        auto& s = o.AddComponent<platform::SphereCollider>();
        s.SetRadius(0.02f);
        s.SetTrigger(true);
        Run(kFrame * 2);
        return o;
    }
    // Relative to pet i's feet, in its own frame.
    glm::vec3 Near(int i, const glm::vec3& local) {
        const auto& t = Holder(i).transform();
        return t.Position() + t.Rotation() * local;
    }
    int Seen(int i, const GameObject& o) {
        const auto& list = Sight(i).targets;
        return static_cast<int>(
            std::count_if(list.begin(), list.end(), [&](auto& w) { return w.Get() == &o; }));
    }
};

// --- what the sight keeps ---

struct SeeCase {
    const char* tag;
    bool chasingBall;
    bool noticed;
};

TEST_F(PerceptionTest, ChasingABallItHasEyesOnlyForBalls) {
    const SeeCase cases[] = {
        {"Head", false, true},   {"Drone", false, true}, {"Roomba", false, true},
        {"Ball", false, true},   {"Head", true, false},  {"Drone", true, false},
        {"Roomba", true, false}, {"Ball", true, true},   {"PlaceItem", false, false},
    };
    OpenPlay({PlayPet{}});
    auto* refs = E().FindObjectOfType<PlaceItemRefs>();
    ASSERT_TRUE(refs && !refs->balls.empty());
    GameObject& stageBall = *refs->balls.at(0);
    for (const SeeCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.chasingBall ? " while chasing" : " at rest"));
        Rest(0, kSpot);
        if (c.chasingBall) {
            // After the stage's ball, which lies well away from where the thing appears.
            stageBall.transform().SetPosition(Near(0, {0.0f, 0.0f, 3.0f}));
            Ctrl(0).UpdateState(CatCtrl_AI::State::Stroll);
            Ctrl(0).catAI_Stroll->type = CatAI_Stroll::Type::Ball;
            Ctrl(0).catAI_Stroll->ball = &stageBall;
            Ctrl(0).SetMoveTarget(&stageBall);
            Ctrl(0).elapsedTime = 0;
        }
        GameObject& thing = Thing(c.tag);
        thing.transform().SetPosition(Near(0, {0.0f, 0.12f, 0.4f}));
        Run(kFrame * 2);
        ASSERT_EQ(Ctrl(0).IsStateStroll_Ball(), c.chasingBall);
        EXPECT_EQ(Seen(0, thing), c.noticed ? 1 : 0);
        // Out of view again, it leaves the list.
        thing.transform().SetPosition({40.0f, 5.0f, 40.0f});
        Run(kFrame * 2);
        EXPECT_EQ(Seen(0, thing), 0);
        E().Destroy(&thing);
    }
}

// Hears every trigger that touches its object.
class SightSpy : public platform::Component {
  public:
    int fromSight = 0;

  protected:
    void OnTriggerEnter(platform::Collider& other) override { fromSight += other.gameObject().CompareTag("CatVision"); }
};

// The sight reports only what it watches; everything else it sweeps over (the ground, waypoints,
// bodies, other pets' sights) makes no contact with it at all, on either side.
TEST_F(PerceptionTest, TheSightTouchesOnlyHeadsDronesRobotsAndBalls) {
    const struct {
        const char* tag;
        bool touched;
    } cases[] = {
        {"Head", true},      {"Drone", true},     {"Roomba", true},  {"Ball", true},     {"Cat", false},
        {"CatVision", false}, {"Waypoint", false}, {"Untagged", false}, {"PlaceItem", false},
    };
    OpenPlay({PlayPet{}});
    ClearToys();
    Rest(0, kSpot);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        GameObject& thing = Thing(c.tag);
        auto& spy = thing.AddComponent<SightSpy>();
        Run(kFrame);  // it hears once started
        thing.transform().SetPosition(Near(0, {0.0f, 0.12f, 0.4f}));
        Run(kFrame * 2);
        EXPECT_EQ(spy.fromSight, c.touched ? 1 : 0);
        EXPECT_EQ(Seen(0, thing), c.touched ? 1 : 0);
        E().Destroy(&thing);
        Run(kFrame);
    }
}

TEST_F(PerceptionTest, OwnHeadIsNeverATargetButANeighboursIs) {
    OpenPlay({PlayPet{}, PlayPet{.shape = 7}});
    ClearToys();
    Rest(1, {3.0f, 0.0f, 3.0f});
    Rest(0, kSpot);
    GameObject* ownHead = Holder(0).GetComponent<CatSetter_Play>()->catBody->headCol;
    ASSERT_NE(ownHead, nullptr);
    EXPECT_EQ(Sight(0).selfHeadCol, ownHead);
    EXPECT_EQ(Seen(0, *ownHead), 0);
    EXPECT_TRUE(Sight(0).NoTarget());

    // The dog walks into the cat's view: its head is what the cat notices.
    GameObject* dogHead = Holder(1).GetComponent<CatSetter_Play>()->catBody->headCol;
    Holder(1).transform().SetPositionAndRotation(Near(0, {0.0f, 0.0f, 0.5f}), glm::quat(1, 0, 0, 0));
    Run(kFrame * 3);
    EXPECT_EQ(Seen(0, *dogHead), 1);
}

// --- the head following what it sees ---

struct NearCase {
    const char* what;
    glm::vec3 at;  // in the pet's frame, from its feet
    bool looks;
};

TEST_F(PerceptionTest, HeadTurnsToWhatItSeesButNotToWhatIsAtItsFeet) {
    const NearCase cases[] = {
        {"in front", {0.0f, 0.12f, 0.45f}, true},
        {"to one side", {0.35f, 0.1f, 0.3f}, true},
        {"between its paws", {0.0f, 0.03f, 0.12f}, false},
        // Close on the floor plan but high up: the distance that counts is the real one.
        {"hovering over its nose", {0.0f, 0.3f, 0.05f}, true},
    };
    OpenPlay({PlayPet{}});
    ClearToys();
    Rest(0, kSpot);
    EXPECT_LT(Gaze(0).Weight(), 0.01f) << "nothing in view, the head is straight";
    GameObject& ball = Thing("Ball");
    for (const NearCase& c : cases) {
        SCOPED_TRACE(c.what);
        ball.transform().SetPosition(Near(0, {0.0f, 0.12f, 0.45f}));
        Run(1.0);
        ASSERT_GT(Gaze(0).Weight(), 0.8f);
        ASSERT_LE(Gaze(0).Weight(), LookAt::MAX_WEIGHT + 1e-4f);
        ball.transform().SetPosition(Near(0, c.at));
        Run(1.0);
        if (c.looks) {
            EXPECT_GT(Gaze(0).Weight(), 0.8f);
            // The point the solver aims at has caught up with the ball.
            EXPECT_LT(glm::distance(Look(0).lookTarget->transform().Position(), ball.transform().Position()),
                      0.01f);
        } else {
            EXPECT_LT(Gaze(0).Weight(), 0.01f) << "the head turns back to neutral";
        }
    }
}

struct PoseCase {
    const char* motion;
    bool looks;
};

TEST_F(PerceptionTest, PosesThatKeepTheHeadStillIgnoreABallInView) {
    const PoseCase cases[] = {
        {CatAnim::SLEEP, false}, {CatAnim::HUSE, false}, {CatAnim::STAND, true}, {CatAnim::SIT, true}};
    OpenPlay({PlayPet{}});
    ClearToys();
    GameObject& ball = Thing("Ball");
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.motion);
        ball.transform().SetPosition({40.0f, 5.0f, 40.0f});
        Rest(0, kSpot, c.motion);
        ASSERT_LT(Gaze(0).Weight(), 0.01f);
        ASSERT_TRUE(Holder(0).GetComponent<CatAnim>()->CurrentAnimIs(c.motion));
        ball.transform().SetPosition(Near(0, {0.1f, 0.12f, 0.45f}));
        Run(1.5);
        if (c.looks)
            EXPECT_GT(Gaze(0).Weight(), 0.8f);
        else
            EXPECT_LT(Gaze(0).Weight(), 0.01f);
    }
}

TEST_F(PerceptionTest, ThingsThatVanishLeaveNothingBehind) {
    OpenPlay({PlayPet{}});
    ClearToys();
    Rest(0, kSpot);
    // Two colliders on one ball: it is listed twice and both entries must go.
    GameObject& ball = Thing("Ball");
    auto& second = ball.AddComponent<platform::SphereCollider>();
    second.SetRadius(0.03f);
    second.SetTrigger(true);
    ball.transform().SetPosition(Near(0, {0.0f, 0.12f, 0.45f}));
    Run(1.0);
    ASSERT_EQ(Seen(0, ball), 2);
    ASSERT_GT(Gaze(0).Weight(), 0.8f);
    E().Destroy(&ball);
    Run(1.0);
    EXPECT_TRUE(Sight(0).NoTarget());
    EXPECT_LT(Gaze(0).Weight(), 0.01f);

    // A pet that goes takes its look-at point with it. (The play scene never removes its own pets,
    // so this one is an extra, made the way the generator makes them.)
    GameObject& extra =
        E().Instantiate(*Generator().holderTemplate, {1.0f, 0.0f, 1.0f}, glm::quat(1, 0, 0, 0));
    auto* setter = extra.GetComponent<CatSetter_Play>();
    setter->assetContainer_Play = Generator().assetContainer_Play;
    setter->SetUp(0);
    Run(kFrame * 3);
    LookAt& extraLook = *extra.GetComponentInChildren<LookAt>();
    ASSERT_NE(extraLook.ik.Get(), nullptr);
    WeakRef<GameObject> point = extraLook.lookTarget;
    ASSERT_TRUE(point);
    EXPECT_EQ(point->transform().Parent(), nullptr) << "the point moves free of the pet";
    WeakRef<GameObject> plate = &setter->uiInCat->gameObject();
    E().Destroy(&extra);
    Run(kFrame * 2);
    EXPECT_FALSE(point);
    EXPECT_FALSE(plate) << "its name plate, hung under the screen's plate root, goes too";
}

// --- the swat ---

enum class Gap { Proper, Overlapping, OutOfReach };

struct SwatCase {
    const char* what;
    float degrees;  // where the neighbour stands, from straight ahead
    Gap gap;
    bool swats;
};

TEST_F(PerceptionTest, ACatSwatsOnlyANeighbourRightInFrontOfIt) {
    const SwatCase cases[] = {
        {"straight ahead", 0.0f, Gap::Proper, true},
        {"a little to the right", 30.0f, Gap::Proper, true},
        {"a little to the left", -30.0f, Gap::Proper, true},
        {"at 45 degrees", 45.0f, Gap::Proper, false},
        {"at -45 degrees", -45.0f, Gap::Proper, false},
        {"beside it", 90.0f, Gap::Proper, false},
        {"bodies overlapping", 0.0f, Gap::Overlapping, false},
        {"out of reach", 0.0f, Gap::OutOfReach, false},
    };
    OpenPlay({PlayPet{}, PlayPet{}});
    ClearToys();
    Run(1.0);  // they take on their size
    // Two pets of one size: their bodies touch nose to tail at one body depth apart, and the paw
    // reaches a quarter unit past the cat's own centre.
    const float depth = Holder(0).GetComponent<platform::BoxCollider>()->Size().z;
    const float reach = 0.25f + depth * 0.5f;
    ASSERT_LT(depth, reach);
    for (const SwatCase& c : cases) {
        SCOPED_TRACE(c.what);
        const float distance = c.gap == Gap::Proper        ? (depth + reach) * 0.5f
                               : c.gap == Gap::Overlapping ? depth * 0.8f
                                                           : reach + 0.1f;
        const float a = glm::radians(c.degrees);
        const glm::vec3 other = kSpot + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * distance;
        Rest(1, other);
        Rest(0, kSpot);
        // Their agents would edge them apart to a comfortable gap; here they stand where put.
        for (int i : {0, 1}) Holder(i).GetComponent<platform::NavAgent>()->SetEnabled(false);
        Holder(1).transform().SetPositionAndRotation(other, glm::quat(1, 0, 0, 0));
        Holder(0).transform().SetPositionAndRotation(kSpot, glm::quat(1, 0, 0, 0));
        Run(kFrame);
        ASSERT_NEAR(glm::distance(Holder(0).transform().Position(), Holder(1).transform().Position()),
                    distance, 1e-3f);
        const auto inReach = platform::Physics::OverlapSphere(Holder(0).transform().Position(), 0.25f);
        const bool reached = std::any_of(inReach.begin(), inReach.end(), [&](platform::Collider* col) {
            return &col->gameObject() == &Holder(1);
        });
        ASSERT_EQ(reached, c.gap != Gap::OutOfReach) << "the neighbour stands where the case means";

        auto& punch = *Holder(0).GetComponent<PunchNearObj>();
        auto& anim = *Holder(0).GetComponent<CatAnim>();
        punch.punchMotion.clear();
        EXPECT_EQ(punch.Punched(), c.swats);
        Run(0.6);
        if (!c.swats) {
            EXPECT_TRUE(punch.punchMotion.empty());
            EXPECT_TRUE(anim.CurrentAnimIs(CatAnim::STAND));
        } else {
            EXPECT_TRUE(punch.punchMotion == CatAnim::PUNCH_R || punch.punchMotion == CatAnim::PUNCH_L)
                << punch.punchMotion;
            EXPECT_TRUE(anim.CurrentAnimIs(punch.punchMotion));
            // It turned to face the neighbour, about the vertical only.
            glm::vec3 fwd = Holder(0).transform().Forward();
            EXPECT_NEAR(fwd.y, 0.0f, 1e-4f);
            glm::vec3 to = other - Holder(0).transform().Position();
            to.y = fwd.y = 0;
            const float cosOff = glm::dot(glm::normalize(fwd), glm::normalize(to));
            EXPECT_LE(glm::degrees(std::acos(std::clamp(cosOff, -1.0f, 1.0f))), 2.5f);
        }
        for (int i : {0, 1}) Holder(i).GetComponent<platform::NavAgent>()->SetEnabled(true);
    }
}

}  // namespace
}  // namespace purr
