// Pets' walks in the real play scene: where they choose to go and how they arrive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtx/vector_angle.hpp>

#include "core/TransMethod.h"
#include "pet/BallController.h"
#include "pet/CatAI_Stroll.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "pet/CatSetter_Play.h"
#include "platform/nav/NavAgent.h"
#include "platform/resources/Resources.h"
#include "play/PlaceItemRefs.h"
#include "play/StrollItem.h"
#include "play/SwitchCam.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr::testing {
namespace {

using State = CatCtrl_AI::State;
using Mode = CatCtrl_AI::ReturnStillMode;
using Type = CatAI_Stroll::Type;

// Starts walks of a chosen kind, places pets and targets by hand, and then checks which kind was
// taken up and how it ends. A start method may fall back to a plain walk, so tests read `type`
// afterwards instead of assuming the start succeeded.
class StrollTest : public PlayPetsFixture {
  protected:
    // The view is static and outlives the scene, so the pet camera chosen by one test would
    // otherwise change the walks of the next.
    void TearDown() override { SwitchCam::view = SwitchCam::View::Player; }

    CatAI_Stroll& Stroll(int i) { return *Holder(i).GetComponent<CatAI_Stroll>(); }
    // Moves the pet without running a frame; a test that needs the scene to take notice first
    // calls Run(kFrame) itself.
    void Place(int i, glm::vec3 at, float yawDegrees = 0) {
        Holder(i).transform().SetPosition(at);
        Holder(i).transform().SetEulerAngles({0, yawDegrees, 0});
    }
    // A rest too long to end within a test. It also keeps a second pet in place while another one
    // walks up to it.
    void HoldStill(int i) {
        Ctrl(i).ReturnStill(Mode::NoMotionChange);
        Ctrl(i).stillWaitTime = 1e9f;
    }
    // Begins a walk of one kind the way the rest does: state first, then the start.
    void Begin(int i, void (CatAI_Stroll::*start)()) {
        Ctrl(i).UpdateState(State::Stroll);
        Ctrl(i).StartMoving(0.5f);
        (Stroll(i).*start)();
    }
    // Runs frame by frame until the condition holds and returns the seconds that took. The
    // condition is asked before the first frame, so the result is 0 if it already holds; on giving
    // up it is at least maxSeconds.
    template <class Fn>
    double TimeUntil(Fn&& done, double maxSeconds) {
        double t = 0;
        while (!done() && t < maxSeconds) {
            Run(kFrame);
            t += kFrame;
        }
        return t;
    }
    PlaceItemRefs& Refs() { return *E().FindObjectOfType<PlaceItemRefs>(); }
    // Leaves only one furnishing to stroll to, spawned at `at`.
    platform::GameObject& OnlyStrollTarget(const std::string& name, glm::vec3 at, float yaw = 0) {
        auto prefab = platform::Resources::Load<platform::Prefab>("PlaceItems/" + name);
        EXPECT_TRUE(prefab) << name;
        platform::GameObject& item = E().Instantiate(*prefab, at, glm::quat(glm::radians(glm::vec3(0, yaw, 0))));
        // Replaces the whole list, so the stage's own furnishings can no longer be drawn and the
        // choice of target is no longer random.
        Refs().specificStrollTargets = {&item};
        Run(kFrame);
        return item;
    }
};

TEST_F(StrollTest, WithASinglePetAVisitBecomesAPlainWalk) {
    OpenPlay({PlayPet{}});
    // Repeated because starts involve chance; with nobody to visit, the outcome must be the same
    // each time.
    for (int i = 0; i < 5; ++i) {
        Begin(0, &CatAI_Stroll::Start_OtherCat);
        EXPECT_EQ(Stroll(0).type, Type::NoSpecific);
        EXPECT_EQ(Ctrl(0).moveTarget.Get(), Ctrl(0).wp.Get());
    }
}

TEST_F(StrollTest, AnotherPetIsVisitedOnlyWithinReachAndTheVisitorStopsInFrontOfIt) {
    // One distance between the pets and whether a visit must follow: 0.3 m is too near, 5 m too
    // far, and 1 m lies within reach.
    struct Case {
        float distance;
        bool visited;
    } cases[] = {{0.3f, false}, {5.0f, false}, {1.0f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << k.distance << " m");
        OpenPlay({PlayPet{.shape = 1, .level = 6}, PlayPet{.shape = 2, .level = 10}});
        HoldStill(1);
        Place(0, {-1.5f, 0, -1.0f}, 90);
        Place(1, {-1.5f + k.distance, 0, -1.0f}, -90);  // facing the visitor
        Run(kFrame);
        Begin(0, &CatAI_Stroll::Start_OtherCat);
        if (!k.visited) {
            EXPECT_EQ(Stroll(0).type, Type::NoSpecific);
            // Closes the scene before the next row opens its own, as the `continue` skips the call
            // at the end of the loop.
            QuitGame();
            continue;
        }
        ASSERT_EQ(Stroll(0).type, Type::OtherCat);
        // The gap grows with both bodies: sizes 0.6 and 1.0, for example, give 1.6 * 0.1 = 0.16 m.
        const float stop = (Param(0).size + Param(1).size) * 0.1f;
        EXPECT_FLOAT_EQ(Stroll(0).otherCatDistanceToStop, stop);
        // The visitor walks to a point in front of the other pet and not to its middle, so the
        // distances below are measured to this point.
        platform::Transform* front = Holder(1).GetComponent<CatSetter_Play>()->catBody->frontPoint;
        ASSERT_EQ(Ctrl(0).moveTarget.Get(), &front->Owner());
        Run(TimeUntil([&] { return Ctrl(0).state != State::Stroll; }, 12.5));
        EXPECT_EQ(Ctrl(0).state, State::Still);
        const float d = TransMethod::GetDistance_HeightAdjusted_Vector(Holder(0).transform().Position(), front->Position());
        EXPECT_LE(d, stop + 0.02f);
        EXPECT_GT(d, stop - 0.05f) << "it stops short of the other's nose";
        // Both rest together longer.
        EXPECT_GE(Ctrl(0).stillWaitTime, 10.0f);
        EXPECT_LE(Ctrl(0).stillWaitTime, 14.0f);
        QuitGame();
    }
}

TEST_F(StrollTest, ADogNeverStrollsToACardboardBoxACatMay) {
    OpenPlay({PlayPet{.shape = 7, .level = 6}, PlayPet{.shape = 1, .level = 6}});
    HoldStill(1);
    OnlyStrollTarget("CardboardBox", {1.0f, 0, 1.0f});
    Place(0, {-1.0f, 0, -1.0f});
    Place(1, {-1.2f, 0, -1.2f});
    bool catWent = false;
    // The target is drawn at random, so one try would prove nothing: the dog must refuse the box
    // in all twenty, while the cat needs to accept it just once.
    for (int i = 0; i < 20; ++i) {
        Begin(0, &CatAI_Stroll::Start_PlaceItem);
        EXPECT_EQ(Stroll(0).type, Type::NoSpecific);
        Begin(1, &CatAI_Stroll::Start_PlaceItem);
        catWent = catWent || Stroll(1).type == Type::PlaceItem;
        HoldStill(1);
    }
    EXPECT_TRUE(catWent);
}

TEST_F(StrollTest, AtTheDogHouseThePetTakesAPostureAndTurnsToFaceOut) {
    OpenPlay({PlayPet{.shape = 7, .level = 10}});
    // Turned by 180 degrees, the house looks toward negative z, the side from which the pet comes.
    platform::GameObject& house = OnlyStrollTarget("DogHouse", {0.5f, 0, 1.2f}, 180);
    ASSERT_EQ(house.Name(), "DogHouse(Clone)");
    Place(0, {0.5f, 0, -0.5f});
    // The start may settle for a plain walk, so it is tried up to ten times until the house is
    // chosen.
    for (int attempt = 0; attempt < 10 && Stroll(0).type != Type::PlaceItem; ++attempt)
        Begin(0, &CatAI_Stroll::Start_PlaceItem);
    ASSERT_EQ(Stroll(0).type, Type::PlaceItem);
    EXPECT_TRUE(Stroll(0).rotateOnArrive);
    const double walked = TimeUntil([&] { return Ctrl(0).state != State::Stroll; }, 12.5);
    ASSERT_EQ(Ctrl(0).state, State::Still);
    EXPECT_LT(walked, 11.5) << "it arrives rather than giving up";
    // Taken at the moment of arrival, before the turn begins, because the turn is measured against
    // it.
    const glm::vec3 arrivalFacing = Holder(0).transform().Forward();
    // Keeps the pet from leaving while it turns; two seconds are then enough for the turn to
    // finish.
    HoldStill(0);
    Run(2.0);
    const glm::vec3 after = Holder(0).transform().Forward();
    // Heights are dropped and both directions normalized, so the angle counts the turn about the
    // vertical alone.
    const float turned = glm::degrees(glm::angle(glm::normalize(glm::vec3(arrivalFacing.x, 0, arrivalFacing.z)),
                                                 glm::normalize(glm::vec3(after.x, 0, after.z))));
    // That is 146.5 degrees at least: up to 30 may be missing from a full about-turn, and 3.5 more
    // are slack.
    EXPECT_GE(turned, 180.0f - 30.0f - 3.5f) << "turned about, within 30 degrees of straight back";
}

TEST_F(StrollTest, WithThePetCameraOnAWalkEndsAtTheSecondWaypoint) {
    OpenPlay({PlayPet{.shape = 1, .level = 10}});
    SwitchCam::view = SwitchCam::View::Cam;
    for (int walk = 0; walk < 5; ++walk) {
        Begin(0, &CatAI_Stroll::Start_NoSpecific);
        int reached = 0;
        while (Ctrl(0).state == State::Stroll) {
            // Reports the waypoint as reached without walking there. The state is asked before
            // each report, so `reached` counts the reports it took to end the walk.
            Stroll(0).Collided_WP_NoSpecific();
            ++reached;
        }
        EXPECT_LE(reached, 2);
    }
}

TEST_F(StrollTest, AWalkToASpotEndsAtItsWaypoint) {
    OpenPlay({PlayPet{.shape = 1, .level = 10}});
    Place(0, {0, 0, 0});
    Begin(0, &CatAI_Stroll::Start_NoSpecific);
    ASSERT_EQ(Stroll(0).type, Type::NoSpecific);
    // Done after the start, which picks a spot of its own. The new one is exactly 1 m away, as 0.8
    // and 0.6 are the legs of a right triangle with hypotenuse 1.
    Ctrl(0).MoveWP({0.8f, 0, 0.6f});
    // The count is compared with its value before the walk, so the test does not depend on where
    // it starts.
    const int before = Stroll(0).collidedWPCount;
    Run(TimeUntil([&] { return Stroll(0).collidedWPCount > before || Ctrl(0).state != State::Stroll; }, 12.0));
    EXPECT_EQ(Stroll(0).collidedWPCount, before + 1) << "the waypoint's trigger tells the pet it arrived";
}

TEST_F(StrollTest, APetThatHasNotLearnedDashNeverRushes) {
    // The pets differ in trick 27 alone, so that trick must be what allows rushing.
    OpenPlay({PlayPet{.shape = 1, .level = 8}, PlayPet{.shape = 1, .level = 8, .actions = {27}}});
    bool rushed = false;
    // Rushing is drawn at random: sixty draws give the second pet ample chance to rush once, while
    // the first must refuse each time.
    for (int i = 0; i < 60; ++i) {
        Stroll(0).SetRushOrRun();
        EXPECT_FALSE(Stroll(0).rushingInStroll);
        Stroll(1).SetRushOrRun();
        rushed = rushed || Stroll(1).rushingInStroll;
    }
    EXPECT_TRUE(rushed);
}

TEST_F(StrollTest, ABallIsChosenOnlyWithinReachAndNotFromThePlayersHand) {
    OpenPlay({PlayPet{.shape = 1, .level = 8}});
    ASSERT_FALSE(Refs().balls.empty());
    // Refers to the ball itself and not to the list's entry, so it stays valid when the next line
    // replaces the list.
    platform::GameObject& ball = *Refs().balls.front();
    Refs().balls = {&ball};
    auto* controller = ball.GetComponent<BallController>();
    ASSERT_NE(controller, nullptr);
    // The rows cover a ball too far off, one too near, one in reach but held, and one in reach and
    // free. The order matters: the last row must leave the pet chasing, as the check after the
    // loop relies on it.
    struct Case {
        float distance;
        bool held;
        bool chosen;
    } cases[] = {{3.5f, false, false}, {0.1f, false, false}, {1.5f, true, false}, {1.5f, false, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.distance << " m, held " << k.held);
        HoldStill(0);
        Place(0, {-1.6f, 0, 0});
        Run(kFrame);
        // Sets the ball's state anew for each row; without the other branch the ball held in the
        // third row would still be held in the fourth.
        if (k.held)
            controller->Held();
        else
            controller->state = BallController::State::Idle;
        // Placed last, so no frame passes between this and the choice, and the ball can't roll out
        // of the distance being tested.
        ball.transform().SetPosition({-1.6f + k.distance, 0.05f, 0});
        Begin(0, &CatAI_Stroll::Start_Ball);
        EXPECT_EQ(Stroll(0).type == Type::Ball, k.chosen);
    }
    // The player picks it up mid-chase: the walk ends at once.
    controller->Held();
    // The last row left the pet on its way to the ball, so this rest can come only from the ball
    // being picked up.
    Run(kFrame * 2);
    EXPECT_EQ(Ctrl(0).state, State::Still);
}

TEST_F(StrollTest, ABallThrownSixSecondsIntoARestIsChasedForAtMostSixSeconds) {
    OpenPlay({PlayPet{.shape = 1, .level = 3}});
    Place(0, {0, 0, 0});
    Ctrl(0).ReturnStill(Mode::NoMotionChange);
    // Longer than the six seconds run below, so the pet is still resting when the ball appears.
    Ctrl(0).stillWaitTime = 7.0f;
    // Must be off, or the pet would ignore the ball however far its rest has gone.
    Ctrl(0).ignoreMovingItem = false;
    Run(6.0);
    ASSERT_EQ(Ctrl(0).state, State::Still);
    // A ball far away that the pet cannot catch within the time.
    auto& far = E().CreateGameObject("FarBall");
    far.SetTag("Ball");
    // About 3.8 m from the pet, which stands at the origin.
    far.transform().SetPosition({2.7f, 0.05f, 2.7f});
    Ctrl(0).LookingAtBall(far);
    EXPECT_TRUE(Ctrl(0).IsStateStroll_Ball());
    const double chased = TimeUntil([&] { return Ctrl(0).state != State::Stroll; }, 13.0);
    // The time already rested counts: 12 s in all less the 6 s of rest leaves about 6 s for the
    // chase. A fresh 12 s would break the upper bound, and an early arrival the lower one.
    EXPECT_LE(chased, 6.1);
    EXPECT_GE(chased, 5.5);
}

TEST_F(StrollTest, APetHeldUpOnItsWayStandsInsteadOfRunningOnTheSpot) {
    OpenPlay({PlayPet{.shape = 1, .level = 8}});
    Place(0, {2.3f, 0, 0});
    Run(kFrame);
    // A ball beyond the fence's walkable edge: the pet gets as near as it can, then waits.
    auto& ball = E().CreateGameObject("StuckBall");
    ball.SetTag("Ball");
    ball.transform().SetPosition({2.95f, 0.05f, 0.8f});
    // The chase is put together by hand, since this ball has no place in the list from which a
    // walk picks its target.
    Ctrl(0).UpdateState(State::Stroll);
    Ctrl(0).StartMoving(0.5f);
    Stroll(0).type = Type::Ball;
    Stroll(0).ball = &ball;
    Ctrl(0).SetMoveTarget(&ball);
    Holder(0).GetComponent<CatAnim>()->SetAnim(CatAnim::RUN);
    // Time enough to reach the edge and come to a stop, yet short of the limit at which the walk
    // itself would end.
    Run(4.0);
    ASSERT_TRUE(Ctrl(0).IsStateStroll_Ball());
    auto motion = [&] { return Holder(0).GetComponent<CatAnim>()->anim->CurrentStateName(); };
    EXPECT_EQ(motion(), "Stand");
    // The ball rolls back into reach: off it runs again.
    ball.transform().SetPosition({0.0f, 0.05f, -1.0f});
    Run(1.0);
    EXPECT_EQ(motion(), "Run");
    EXPECT_TRUE(Ctrl(0).IsStateStroll_Ball());
}

// Called or fed while it stands held up on a walk, a pet runs the whole way: the walk's gait stays
// with the walk.
TEST_F(StrollTest, APetHeldUpOnAWalkRunsWhenCalledOrFed) {
    for (const bool feed : {false, true}) {
        SCOPED_TRACE(feed ? "fed" : "called");
        // Opened anew for each round, so the fed pet does not start from what the called one left
        // behind.
        OpenPlay({PlayPet{.shape = 1, .level = 8, .stomach = 100}});
        Place(0, {2.3f, 0, 0});
        // More than 4 m from the pet, so it is still on its way when the motions have been
        // collected.
        Player().transform().SetPosition({-1.5f, 0, -1.5f});
        Run(kFrame);
        // A walk to a spot beyond the fence: the pet gets as near as it can, then stands.
        Ctrl(0).UpdateState(State::Stroll);
        Stroll(0).type = Type::NoSpecific;
        Ctrl(0).MoveWP({2.95f, 0.0f, 0.8f});
        Holder(0).GetComponent<CatAnim>()->SetAnim(CatAnim::WALK);
        Ctrl(0).StartMoving(0.5f);
        Run(4.0);
        auto motion = [&] { return Holder(0).GetComponent<CatAnim>()->anim->CurrentStateName(); };
        ASSERT_EQ(Ctrl(0).state, State::Stroll);
        // Without this the rest would prove nothing: the pet has to be standing when the call or
        // the bowl comes, as that is the moment at which the old gait could return.
        ASSERT_EQ(motion(), "Stand") << "held up on its walk";
        platform::GameObject& bowl = E().CreateGameObject("Bowl");
        bowl.transform().SetPosition({-1.0f, 0, -1.0f});
        if (feed)
            Ctrl(0).OnFeed(bowl);
        else
            Ctrl(0).OnCall();
        std::vector<std::string> seen;
        for (int i = 0; i < 90; ++i) {
            Run(kFrame);
            // Notes a motion only when it differs from the last one, so the list reads as a
            // sequence of changes, such as Stand and then Run.
            if (seen.empty() || seen.back() != motion()) seen.push_back(motion());
        }
        // The pet must still be on its way; had it arrived, the motion compared next would be that
        // of arriving.
        ASSERT_EQ(Ctrl(0).state, feed ? State::Feed : State::Call);
        EXPECT_EQ(motion(), "Run");
        EXPECT_EQ(std::find(seen.begin(), seen.end(), "Walk"), seen.end()) << "it never falls back to a walk";
        QuitGame();
    }
}

TEST_F(StrollTest, AThrownBallIsIgnoredByABusyOrUninterestedPet) {
    OpenPlay({PlayPet{.shape = 1, .level = 3}});
    auto& ball = E().CreateGameObject("Ball");
    ball.SetTag("Ball");
    Ctrl(0).ReturnStill(Mode::NoMotionChange);
    Ctrl(0).ignoreMovingItem = true;
    Ctrl(0).LookingAtBall(ball);
    EXPECT_EQ(Ctrl(0).state, State::Still);
    Ctrl(0).ignoreMovingItem = false;
    // The flag was cleared just before, so being patted is now the sole reason for the pet to
    // ignore the ball.
    Ctrl(0).OnPat();
    Ctrl(0).LookingAtBall(ball);
    EXPECT_EQ(Ctrl(0).state, State::Pat);
}

TEST_F(StrollTest, KicksOnlyCountDuringABallWalkAndSomeTimesEndIt) {
    OpenPlay({PlayPet{.shape = 1, .level = 8}});
    platform::GameObject& ball = *Refs().balls.front();
    Stroll(0).Collided_Ball(ball);
    EXPECT_EQ(Stroll(0).ballCollideCount, 0) << "not walking after a ball";
    int lostInterestAt = 0;
    // The touches add up over the rounds, because nothing here resets the count. Each round
    // restores the walk by hand, and the loop stops at the touch that ended it.
    for (int round = 0; round < 40 && !lostInterestAt; ++round) {
        Ctrl(0).UpdateState(State::Stroll);
        Stroll(0).type = Type::Ball;
        Stroll(0).ball = &ball;
        // Ends the pause after a touch at once, so that the next one can follow without running
        // any frames.
        Stroll(0).onBallPause = false;
        Stroll(0).Collided_Ball(ball);
        if (Ctrl(0).state == State::Still) lostInterestAt = Stroll(0).ballCollideCount;
    }
    // Also fails if the pet never lost interest, since the variable then still holds 0.
    EXPECT_GT(lostInterestAt, 5) << "never before the sixth touch";
}

}  // namespace
}  // namespace purr::testing
