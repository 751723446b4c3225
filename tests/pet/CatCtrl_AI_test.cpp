// A pet's own behaviour in the real play scene: resting, begging, coming when called, eating,
// being patted.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/TransMethod.h"
#include "pet/CatAI_Stroll.h"
#include "pet/CatAnim.h"
#include "pet/VoiceManager.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/GameObject.h"
#include "storage/SaveMethod.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr::testing {
namespace {

using State = CatCtrl_AI::State;
using Mode = CatCtrl_AI::ReturnStillMode;

// Puts pets into a known state and place, then runs the scene in small steps to watch what they do
// by themselves. Tests write the timers directly, so a rest can be ended at once or made endless
// without waiting for it.
class CatCtrlTest : public PlayPetsFixture {
  protected:
    // Puts a pet at a spot of the yard (the agent follows the transform).
    void Place(int index, glm::vec3 at) {
        // One frame has to run after the move; until then the agent still has the old position.
        Holder(index).transform().SetPosition(at);
        Run(kFrame);
    }
    // A rest that never ends by itself, so only what the test does moves the pet.
    void HoldStill(int index) {
        Ctrl(index).ReturnStill(Mode::NoMotionChange);
        Ctrl(index).stillWaitTime = 1e9f;
    }
    // Ignores the difference in height, just as the pet's own test for being near does.
    float DistanceToPlayer(int index) {
        return TransMethod::GetDistance_HeightAdjusted(Holder(index), Player());
    }
    // Ends the current rest on the next frame so the pet picks what to do.
    void EndRest(int index) {
        // Both timers are cleared, so the rest counts as over whatever was drawn for it, and the
        // one frame lets the pet choose.
        Ctrl(index).stillWaitTime = 0;
        Ctrl(index).elapsedTime = 0;
        Run(kFrame);
    }
    std::string Motion(int index) {
        auto* anim = Holder(index).GetComponent<CatAnim>();
        return anim && anim->anim ? anim->anim->CurrentStateName() : "";
    }
};

TEST_F(CatCtrlTest, APetStartsRestingWithItsOwnWaypoint) {
    OpenPlay({PlayPet{}});
    CatCtrl_AI& c = Ctrl(0);
    EXPECT_EQ(c.state, State::Still);
    ASSERT_TRUE(c.wp);
    EXPECT_EQ(c.wp->Tag(), "Waypoint");
    EXPECT_EQ(c.moveTarget.Get(), c.wp.Get());
    EXPECT_GE(c.stillWaitTime, 2.0f);
    EXPECT_LE(c.stillWaitTime, 4.0f);
}

TEST_F(CatCtrlTest, BeggingStopsAtLevelFifteen) {
    // The level, the two needs, and whether the pet then begs. One empty need is enough below
    // level 15; at 15 even two are not, and a young pet with nothing empty does not beg either.
    struct Case {
        int level, stomach, emotion;
        bool begs;
    } cases[] = {
        {14, 0, 200, true},
        {14, 200, 0, true},
        {15, 0, 200, false},
        {15, 0, 0, false},
        {5, 200, 200, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << k.level << " stomach " << k.stomach << " emotion " << k.emotion);
        OpenPlay({PlayPet{.shape = 1, .level = k.level, .stomach = k.stomach, .emotion = k.emotion}});
        EXPECT_EQ(Ctrl(0).CanChodai(), k.begs);
        bool begged = false;
        // After a rest the pet may choose something else, so it gets up to six rests to beg. The
        // rows that must not beg go through all six.
        for (int rest = 0; rest < 6 && !begged; ++rest) {
            EndRest(0);
            begged = Ctrl(0).state == State::Chodai;
            Ctrl(0).ReturnStill(Mode::NoMotionChange);
        }
        EXPECT_EQ(begged, k.begs);
        QuitGame();
    }
}

TEST_F(CatCtrlTest, ABeggingCatFollowsAndCriesOnceADogReturnsToRest) {
    OpenPlay({PlayPet{.shape = 1, .level = 8, .stomach = 0}, PlayPet{.shape = 7, .level = 8, .stomach = 0}});
    for (int i : {0, 1}) {
        // Set 0.8 m apart, so that the two do not get in each other's way as they follow the
        // player.
        Place(i, {i == 0 ? -0.4f : 0.4f, 0, 0.0f});
        Ctrl(i).Start_Chodai();
        EXPECT_FLOAT_EQ(Ctrl(i).nearDistance, TransMethod::GetNearDistance(8));
    }
    // Empties the log, so that the count at the end covers this begging alone.
    Logged("voice");
    ASSERT_TRUE(RunUntil([&] { return Ctrl(1).state == State::Still; }, 20.0)) << "the dog reaches the player";
    // 0.025 is the margin within which a pet counts as near; the other 0.02 is slack for the last
    // step.
    EXPECT_LE(DistanceToPlayer(1), TransMethod::GetNearDistance(8) + 0.025f + 0.02f);
    Run(3.0);
    EXPECT_EQ(Ctrl(0).state, State::Chodai) << "a begging cat has no time limit";
    EXPECT_TRUE(Ctrl(0).criedInChodai);
    EXPECT_LE(DistanceToPlayer(0), TransMethod::GetNearDistance(8) + 0.06f);
    Run(10.0);
    EXPECT_EQ(Ctrl(0).state, State::Chodai);
    // The cat cried once; the dog once on arrival.
    EXPECT_EQ(Logged("voice").size(), 2u);
}

TEST_F(CatCtrlTest, ADogNearThePlayerAfterBeggingDoesNotBegAgain) {
    OpenPlay({PlayPet{.shape = 7, .level = 6, .stomach = 0}, PlayPet{.shape = 7, .level = 6, .stomach = 0}});
    Place(0, {0.0f, 0, -1.5f});
    Ctrl(0).Start_Chodai();
    ASSERT_TRUE(RunUntil([&] { return Ctrl(0).state == State::Still; }, 20.0));
    HoldStill(1);
    for (int rest = 0; rest < 10; ++rest) {
        // The same as EndRest but without its frame, so that CanChodai can be asked first, while
        // the pet is still at rest.
        Ctrl(0).stillWaitTime = 0;
        Ctrl(0).elapsedTime = 0;
        EXPECT_FALSE(Ctrl(0).CanChodai());
        Run(kFrame);
        EXPECT_NE(Ctrl(0).state, State::Chodai) << "rest " << rest;
        Ctrl(0).ReturnStill(Mode::NoMotionChange);  // stay by the player
    }
    // Walked away, it begs again.
    Place(0, {0.0f, 0, 1.0f});
    EXPECT_TRUE(Ctrl(0).CanChodai());
}

TEST_F(CatCtrlTest, NearThePlayerIsInclusiveAtItsEdge) {
    OpenPlay({PlayPet{.shape = 7, .level = 5}});
    CatCtrl_AI& c = Ctrl(0);
    // Set by hand, because this pet has not begun to beg or come and so has no distance of its own
    // yet.
    c.nearDistance = TransMethod::GetNearDistance(5);
    const glm::vec3 p = Player().transform().Position();
    // The pet's height does not count.
    const float edge = c.nearDistance + 0.025f;
    // Just inside the edge and 0.3 m up, so it passes only if height is left out. The second
    // position is 1 mm outside, at the player's own height.
    c.transform().SetPosition(p + glm::vec3(0, 0.3f, edge - 0.0001f));
    EXPECT_TRUE(c.IsNearPlayer());
    c.transform().SetPosition(p + glm::vec3(0, 0, edge + 0.001f));
    EXPECT_FALSE(c.IsNearPlayer());
}

TEST_F(CatCtrlTest, ACallBringsThePetWithAMeowOrGivesUpAfterTwelveSeconds) {
    struct Case {
        int level;
        float distance;
        bool arrives;
    } cases[] = {{4, 2.0f, true}, {1, 4.0f, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << k.level << " from " << k.distance << " m");
        OpenPlay({PlayPet{.shape = 1, .level = k.level}, PlayPet{.shape = 2, .level = 3}});
        // The other pet is held far from the path, so it neither blocks the way nor adds a voice
        // to the log.
        HoldStill(1);
        Place(1, {2.0f, 0, 1.5f});
        const glm::vec3 p = Player().transform().Position();
        Place(0, p + glm::vec3(0, 0, k.distance));
        Logged("voice");
        Ctrl(0).OnCall();
        EXPECT_EQ(Ctrl(0).state, State::Call);
        double t = 0;
        // The limit of 13 s lies above the pet's own twelve, so a call that never ends shows up as
        // a failure and not as an endless loop.
        while (Ctrl(0).state == State::Call && t < 13.0) {
            Run(kFrame);
            t += kFrame;
        }
        EXPECT_EQ(Ctrl(0).state, State::Still);
        const float near = TransMethod::GetNearDistance(k.level) + 0.02f;
        if (k.arrives) {
            EXPECT_LT(t, 11.9);
            EXPECT_LE(DistanceToPlayer(0), near + 0.02f);
            EXPECT_EQ(Logged("voice").size(), 1u) << "a meow on arrival";
        } else {
            EXPECT_NEAR(t, 12.0, 0.05);
            EXPECT_GT(DistanceToPlayer(0), near);
            EXPECT_TRUE(Logged("voice").empty());
            // It rests where it gave up.
            const glm::vec3 at = Holder(0).transform().Position();
            // An endless rest rules out a walk of its own, so any movement in the next second
            // would be a leftover of the call.
            HoldStill(0);
            Run(1.0);
            EXPECT_LT(glm::distance(at, Holder(0).transform().Position()), 0.03f);
        }
        QuitGame();
    }
}

TEST_F(CatCtrlTest, TheFirstPetAtLevelOneOnlyRestsASecondOneWalks) {
    OpenPlay({PlayPet{.shape = 1, .level = 1}, PlayPet{.shape = 3, .level = 1}});
    std::set<State> first, second;
    // What follows a rest is drawn at random. Sixty draws make it unlikely that a walk open to the
    // first pet would be missed.
    for (int rest = 0; rest < 60; ++rest) {
        for (int i : {0, 1}) {
            Ctrl(i).ReturnStill(Mode::NoMotionChange);
            Ctrl(i).EnterRandomBehavior();
            (i == 0 ? first : second).insert(Ctrl(i).state);
        }
        Run(kFrame);
    }
    // Compares the whole set, so a single draw of anything but rest makes it fail.
    EXPECT_EQ(first, std::set<State>{State::Still});
    EXPECT_TRUE(second.count(State::Stroll)) << "a second pet at level 1 walks";
}

TEST_F(CatCtrlTest, ADogWithoutLieDownKeepsToThreePostures) {
    OpenPlay({PlayPet{.shape = 8, .level = 6}, PlayPet{.shape = 8, .level = 6, .actions = {32}}});
    for (int pet : {0, 1}) HoldStill(pet);  // only the postures asked for, no tricks in between
    std::set<std::string> without, with;
    // Postures are drawn at random, and the exact set expected below needs each of the three to
    // turn up at least once.
    for (int i = 0; i < 80; ++i) {
        for (int pet : {0, 1}) {
            Ctrl(pet).ChangePosture();
            // The animator shows the new posture only after a frame or so, hence the wait before
            // reading it.
            Run(kFrame * 2);
            (pet == 0 ? without : with).insert(Motion(pet));
        }
    }
    // Equality works both ways: none of the three may be missing and no fourth may appear.
    EXPECT_EQ(without, (std::set<std::string>{"Stand", "Sit", "Sleep"}));
    EXPECT_TRUE(with.count("Huse")) << "lie down learned: the fourth posture";
    EXPECT_FALSE(with.count("Lie"));
}

TEST_F(CatCtrlTest, ALyingPetAskedToWalkOnlySitsUp) {
    OpenPlay({PlayPet{.shape = 1, .level = 6, .emotion = 300}});
    HoldStill(0);
    for (const char* lying : {CatAnim::LIE, CatAnim::SLEEP}) {
        Holder(0).GetComponent<CatAnim>()->SetAnim(lying);
        Run(1.0);
        ASSERT_EQ(Motion(0), lying);
        // The first request only raises the pet to a sit and leaves it at rest; a further one,
        // made while it sits, starts the walk.
        Ctrl(0).PreEnter_Stroll();
        EXPECT_EQ(Ctrl(0).state, State::Still) << lying;
        Run(1.0);
        EXPECT_EQ(Motion(0), "Sit") << lying;
    }
    // The loop ended with the pet sitting, which is what lets this call succeed.
    Ctrl(0).PreEnter_Stroll();
    EXPECT_EQ(Ctrl(0).state, State::Stroll) << "sitting, it walks";
}

TEST_F(CatCtrlTest, AnEmptyPetEatsForTenSecondsAndGainsWhatItLacked) {
    OpenPlay({PlayPet{.shape = 1, .level = 4, .stomach = 0, .emotion = 200}});
    // Taken before the meal, so that what it adds can be told from what the pet and the player
    // already had.
    const int exp = Param(0).exp, mission = Param(0).missionParam;
    const int coin = SaveMethod::GetCoin();
    const glm::vec3 p = Player().transform().Position();
    auto& bowl = E().CreateGameObject("Bowl");
    bowl.transform().SetPosition(p + glm::vec3(0.3f, 0, 0.6f));
    // Becomes empty once the bowl is destroyed, so the test can ask about the bowl without
    // touching a dead object.
    platform::WeakRef<platform::GameObject> bowlRef(&bowl);
    Ctrl(0).OnFeed(bowl);
    ASSERT_TRUE(RunUntil([&] { return !Ctrl(0).movingToEat; }, 12.0)) << "it reaches the bowl";
    EXPECT_EQ(Ctrl(0).state, State::Feed);
    // Its mouth over the bowl.
    EXPECT_NEAR(TransMethod::GetDistance_HeightAdjusted(Holder(0), bowl), 0.14f * Param(0).size, 0.01f);
    // Eating is timed from arrival: 9.9 s is just short of the ten, and 0.2 s more passes them.
    // The gain comes at the end and in one piece.
    Run(9.9);
    EXPECT_EQ(Param(0).stomachLevel, 0) << "still eating";
    Run(0.2);
    EXPECT_EQ(Param(0).stomachLevel, 300);
    // The stomach went from 0 to 300, and the same 300 is credited to experience, mission and
    // coins.
    EXPECT_EQ(Param(0).exp - exp, 300);
    EXPECT_EQ(Param(0).missionParam - mission, 300);
    EXPECT_EQ(SaveMethod::GetCoin() - coin, 300);
    // Destruction takes effect with the next frame, so the bowl can't be expected to be gone
    // before it.
    Run(kFrame);
    EXPECT_FALSE(bowlRef) << "the empty bowl is cleared away";
    // A cat washes, then rests.
    EXPECT_EQ(Ctrl(0).state, State::Feed);
    Run(3.5);
    EXPECT_EQ(Ctrl(0).state, State::Still);
}

TEST_F(CatCtrlTest, ABowlOutOfReachIsTakenAwayAfterTwelveSeconds) {
    OpenPlay({PlayPet{.shape = 1, .level = 1, .stomach = 0}});
    const glm::vec3 p = Player().transform().Position();
    Place(0, p + glm::vec3(0, 0, 0.5f));
    auto& bowl = E().CreateGameObject("Bowl");
    bowl.transform().SetPosition(p + glm::vec3(0, 0, 4.5f));  // 4 m at 0.2 m/s
    platform::WeakRef<platform::GameObject> ref(&bowl);
    Ctrl(0).OnFeed(bowl);
    // 11.9 s is just within the twelve seconds allowed and the 0.2 s below passes them. The pet
    // has covered some 2.4 of the 4 m by then.
    Run(11.9);
    EXPECT_EQ(Ctrl(0).state, State::Feed);
    Run(0.2);
    EXPECT_EQ(Ctrl(0).state, State::Still);
    Run(kFrame);
    EXPECT_FALSE(ref) << "the bowl is removed";
    EXPECT_EQ(Param(0).stomachLevel, 0);
}

TEST_F(CatCtrlTest, APatWaitsTwelveSecondsUnlessTouched) {
    OpenPlay({PlayPet{.shape = 1, .level = 4}});
    Ctrl(0).OnPat();
    EXPECT_EQ(Ctrl(0).state, State::Pat);
    Run(6.0);
    // Restarts the wait. Afterwards 11 s keep the pet waiting, 17 s after the pat began, and 1.1 s
    // more bring it to 12.1 s since the touch.
    Ctrl(0).elapsedTime = 0;  // a finger on it
    Run(11.0);
    EXPECT_EQ(Ctrl(0).state, State::Pat);
    Run(1.1);
    EXPECT_EQ(Ctrl(0).state, State::Still);
}

TEST_F(CatCtrlTest, ReturningToRestStopsThePetAndKeepsItsWait) {
    OpenPlay({PlayPet{.shape = 1, .level = 8}});
    CatCtrl_AI& c = Ctrl(0);
    c.OnCall();
    Run(0.5);
    // Lies outside both ranges from which waits are drawn, 2 to 4 s and 10 to 14 s, so a redraw
    // could not go unnoticed.
    c.stillWaitTime = 6.5f;
    c.ReturnStill(Mode::StandSit);
    EXPECT_EQ(c.state, State::Still);
    EXPECT_EQ(c.elapsedTime, 0.0f);
    EXPECT_EQ(c.stillWaitTime, 6.5f) << "the wait is not redrawn";
    auto* agent = Holder(0).GetComponent<platform::NavAgent>();
    EXPECT_TRUE(agent->IsStopped());
    EXPECT_EQ(agent->Speed(), 0.0f);
    // Gives the animator time to leave the run for the posture of rest, which may be either of
    // two.
    Run(0.3);
    EXPECT_TRUE(Motion(0) == "Sit" || Motion(0) == "Stand") << Motion(0);
}

TEST_F(CatCtrlTest, SpeedGrowsWithTheLevelUpToTheCap) {
    OpenPlay({PlayPet{.shape = 1, .level = 2}, PlayPet{.shape = 1, .level = 9}});
    auto speed = [&](int i) { return Holder(i).GetComponent<platform::NavAgent>()->Speed(); };
    // The argument is the cap. At level 2 the pet stays below it with 0.3; at level 9 it reaches
    // 0.5, and 0.7 once the cap allows that.
    Ctrl(0).SetSpeed(0.5f);
    Ctrl(1).SetSpeed(0.5f);
    EXPECT_FLOAT_EQ(speed(0), 0.3f);
    EXPECT_FLOAT_EQ(speed(1), 0.5f);
    Ctrl(1).SetSpeed(0.7f);
    EXPECT_FLOAT_EQ(speed(1), 0.7f);
}

TEST_F(CatCtrlTest, TwoPetsThatMeetRestLonger) {
    OpenPlay({PlayPet{}, PlayPet{}});
    // Cleared first, because a pet whose wait was already lengthened is passed over.
    Ctrl(1).stillWaitTimeProlonged = false;
    Ctrl(0).ProlongStillWaitTime_SelfAndOther(Ctrl(1));
    for (int i : {0, 1}) {
        EXPECT_GE(Ctrl(i).stillWaitTime, 10.0f);
        EXPECT_LE(Ctrl(i).stillWaitTime, 14.0f);
    }
    EXPECT_TRUE(Ctrl(0).stillWaitTimeProlonged);
    // The other already had its wait lengthened by someone: it keeps it.
    Ctrl(1).stillWaitTimeProlonged = true;
    // Below the range of a lengthened wait, so any change to it would show.
    Ctrl(1).stillWaitTime = 3.0f;
    Ctrl(0).ProlongStillWaitTime_SelfAndOther(Ctrl(1));
    EXPECT_EQ(Ctrl(1).stillWaitTime, 3.0f);
}

TEST_F(CatCtrlTest, HeadTurningFollowsTheState) {
    OpenPlay({PlayPet{}});
    CatCtrl_AI& c = Ctrl(0);
    c.ReturnStill(Mode::NoMotionChange);
    Holder(0).GetComponent<CatAnim>()->SetAnim(CatAnim::STAND);
    Run(0.5);
    EXPECT_FALSE(c.NotUseLookIK());
    // This switch wins over the state: the pet is at rest, where its head would otherwise turn.
    c.temporalStopLookIK = true;
    EXPECT_TRUE(c.NotUseLookIK());
    c.temporalStopLookIK = false;
    c.OnCall();
    EXPECT_TRUE(c.NotUseLookIK());
    c.UpdateState(State::Stroll);
    EXPECT_TRUE(c.NotUseLookIK()) << "a plain walk keeps the head straight";
    // The state stays the same and just the kind of walk changes, so it is the kind that lets the
    // head turn.
    c.catAI_Stroll->type = CatAI_Stroll::Type::Ball;
    EXPECT_FALSE(c.NotUseLookIK()) << "a ball is watched";
}

}  // namespace
}  // namespace purr::testing
