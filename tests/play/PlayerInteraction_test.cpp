// The player's hands in the play scene: the care panel of the locked pet, touches and strokes,
// the ball in hand, walking and looking round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/TransData.h"
#include "core/TransMethod.h"
#include "pet/BallController.h"
#include "pet/CatCtrl_AI.h"
#include "pet/CatParameter.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WorldAnchor.h"
#include "play/LockOnManager.h"
#include "play/PlayerCam.h"
#include "play/PlayerTouch.h"
#include "play/PlayerTouchItem.h"
#include "play/SelectActionDialog.h"
#include "play/SwitchCam.h"
#include "play/UIinPlay.h"
#include "storage/SaveMethod.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

using platform::GameObject;
using platform::Input;
using State = CatCtrl_AI::State;
using testing::PlayPet;

// Plays the player's part in the play scene: tests feed pointer presses, strokes and stick
// positions to Input, or call the LockOnManager's button handlers, then run frames and compare pet
// state, saved values and shown widgets. The helpers look their objects up afresh on each call, so
// they still work after a test opens the scene again. A press given a target object skips aiming
// through the camera. Pet states are often written straight into the controller, and a check that
// must see such a state unchanged calls RefreshPanel without running a frame in between.
class PlayerInteractionTest : public testing::PlayPetsFixture {
  protected:
    LockOnManager& Lock() { return *E().FindObjectOfType<LockOnManager>(); }
    PlayerTouch& Touch() { return *E().FindObjectOfType<PlayerTouch>(); }
    PlayerTouchItem& TouchItem() { return *E().FindObjectOfType<PlayerTouchItem>(); }
    UIinPlay& Ui() { return *E().FindObjectOfType<UIinPlay>(); }
    Input& In() { return Input::Of(E()); }
    glm::vec2 Centre() { return In().ScreenSize() * 0.5f; }

    bool Shown(const std::string& name) { return platform::FindShownWidget(E(), name) != nullptr; }
    void Click(const std::string& name) {
        auto* b = platform::FindShownWidget<platform::Button>(E(), name);
        ASSERT_NE(b, nullptr) << name << " is not shown";
        EXPECT_TRUE(b->Click());
        Run(kFrame);
    }
    // A finger put down on `o` (as the sim's taps do without a camera to aim through).
    void Press(GameObject& o) {
        In().FeedPointerPress(Centre(), &o);
        Run(kFrame);
    }
    void Release() {
        // Lifts the finger where it is now, so a move fed after Press is kept and does not turn
        // into a jump back to the centre.
        In().FeedPointerRelease(In().PointerPosition());
        Run(kFrame);
    }
    void Stroke(int frames) {
        // The script drives the finger and calls back to let each frame pass, so the stroke runs
        // on the same frame length as the rest of the test.
        ASSERT_EQ(platform::InputScript::Stroke(E(), "Cat", frames, [this] { Run(kFrame); }), "");
    }

    // Puts pet `index` on x = 0 and the player beside it at exactly `d` (no rounding in the
    // difference); the panel is then refreshed before any frame can move either of them.
    void StandAt(int index, float d) {
        const glm::vec3 pet = Holder(index).transform().Position();
        Holder(index).transform().SetPosition({0.0f, pet.y, pet.z});
        Player().transform().SetPosition({d, 0.0f, pet.z});
        // The two share z and differ in x by d, while the pet keeps its own height, so this also
        // confirms that height does not enter the distance. The comparison is exact because a
        // caller tests the very next float above a limit.
        ASSERT_EQ(TransMethod::GetDistance_HeightAdjusted(Player(), Holder(index)), d);
    }

    std::vector<GameObject*> Bowls() { return E().FindGameObjectsWithTag("Food"); }
};

TEST_F(PlayerInteractionTest, WithOnePetThereIsNoChangeButton) {
    OpenPlay({PlayPet{}});
    EXPECT_FALSE(Shown("changeBtn"));
    // Whether the pet starts near or far is left open, so either button will do as proof that the
    // panel is up.
    EXPECT_TRUE(Shown("callBtn") || Shown("patBtn"));
}

TEST_F(PlayerInteractionTest, ChangeCyclesThroughThePetsInSpawnOrderWrapsAndTurnsThePlayer) {
    OpenPlay({PlayPet{.name = "Momo"}, PlayPet{.shape = 7, .name = "Pochi"}, PlayPet{.name = "Tama"}}, 0);
    // Drops what opening the scene logged, so the first step sees the sound of its own click
    // alone.
    platform::EventLog::Clear();
    const struct {
        int locked;
        const char* name;
    } expected[] = {{1, "Pochi"}, {2, "Tama"}, {0, "Momo"}};
    for (const auto& step : expected) {
        SCOPED_TRACE(step.name);
        Click("changeBtn");
        EXPECT_EQ(Lock().lockedCat, &Holder(step.locked));
        EXPECT_EQ(SaveMethod::GetLockedCatIndex(), step.locked);
        EXPECT_EQ(Lock().nameTxt->text, step.name);
        EXPECT_EQ(Lock().nameTxt->color, Param(step.locked).nameColor);
        // Every step expects exactly one entry although the log is cleared once, before the loop.
        // The check therefore relies on Logged not returning entries it has already handed out.
        EXPECT_EQ(Logged("effect"), std::vector<std::string>{"ChangeBtn"});
        // Turned to face the pet, level.
        glm::vec3 to = Holder(step.locked).transform().Position() - Player().transform().Position();
        // The height difference is taken out before normalizing, since the player should turn on
        // the spot and not tilt towards the pet. A dot product of 1 with the facing then means the
        // same heading.
        to.y = 0;
        const glm::vec3 facing = Player().transform().Forward();
        EXPECT_NEAR(glm::dot(glm::normalize(to), facing), 1.0f, 1e-3f);
        EXPECT_NEAR(facing.y, 0.0f, 1e-5f);
    }
}

TEST_F(PlayerInteractionTest, ExactlyTheNearDistancePlusAMarginCountsAsNear) {
    OpenPlay({PlayPet{.level = 4}});
    // The limit itself still counts as near. The table takes the limit, the smallest float above
    // it, and one distance clearly on either side, so swapping the comparison between "up to" and
    // "below" would fail the first case.
    const float near = TransMethod::GetNearDistance(4) + LockOnManager::kNearMargin;
    const struct {
        float d;
        bool near;
    } cases[] = {
        {near, true}, {std::nextafter(near, 1.0f), false}, {near - 0.1f, true}, {near + 0.3f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        StandAt(0, c.d);
        // Refreshed by hand with no frame in between, as a frame could move the pet off the exact
        // distance.
        Lock().RefreshPanel();
        EXPECT_EQ(Lock().patBtn->ActiveSelf(), c.near);
        EXPECT_EQ(Lock().callBtn->ActiveSelf(), !c.near);
    }
}

// What the panel shows for each state of the locked pet, far from it (call) or near (pat).
TEST_F(PlayerInteractionTest, ThePanelFollowsTheLockedPetsState) {
    OpenPlay({PlayPet{.level = 4}});
    LockOnManager& lock = Lock();
    // Distance decides between call and pat, and only in the states that allow them: at rest,
    // strolling and Chodai. Feed goes with the same three states, whatever the distance. The trick
    // button shows at rest, to start a trick, and during one, to end it.
    const struct {
        State state;
        bool near;
        bool call, feed, pat, action, startTxt, endTxt;
        bool tricksClosed;  // the trick dialog is closed if it was open
    } cases[] = {
        {State::Still, false, true, true, false, true, true, false, false},
        {State::Still, true, false, true, true, true, true, false, false},
        {State::Stroll, false, true, true, false, false, true, false, true},
        {State::Stroll, true, false, true, true, false, true, false, true},
        {State::Action, true, false, false, false, true, false, true, false},
        {State::Call, false, false, false, false, false, false, true, false},
        {State::Feed, true, false, false, false, false, false, true, false},
        {State::Chodai, false, false, true, false, false, false, true, true},
        {State::Chodai, true, false, true, true, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(CatCtrl_AI::StateName(c.state)) + (c.near ? " near" : " far"));
        StandAt(0, c.near ? 0.3f : 1.5f);
        // Opened before the state changes, so that a closed dialog after the refresh can only be
        // the refresh's doing. The state is written afterwards because opening the dialog must not
        // get a chance to alter it.
        lock.selectActionDialog->Open();
        Ctrl(0).state = c.state;
        lock.RefreshPanel();
        EXPECT_EQ(lock.callBtn->ActiveSelf(), c.call);
        EXPECT_EQ(lock.feedBtn->ActiveSelf(), c.feed);
        EXPECT_EQ(lock.patBtn->ActiveSelf(), c.pat);
        EXPECT_EQ(lock.actionBtn->ActiveSelf(), c.action);
        // The two captions are compared just where the trick button shows. In rows such as Call
        // and Feed the table's caption values are not checked.
        if (c.action) {
            EXPECT_EQ(lock.actionStartTxt->ActiveSelf(), c.startTxt);
            EXPECT_EQ(lock.actionEndTxt->ActiveSelf(), c.endTxt);
        }
        EXPECT_EQ(lock.selectActionDialog->IsOpen(), !c.tricksClosed);
        EXPECT_FALSE(lock.finishPatBtn->ActiveSelf());
        // Puts the dialog and the pet back to rest, so no row depends on the one before it.
        lock.selectActionDialog->Close();
        Ctrl(0).state = State::Still;
    }

    // Waiting to be patted: only the finish button, and the hint over the pet in the active camera.
    Param(0).missionParam = 321;
    // Written directly, without PatBtn, so the refresh alone has to bring up the finish button,
    // the hint and the mission slider.
    Ctrl(0).state = State::Pat;
    lock.RefreshPanel();
    for (GameObject* hidden : {lock.callBtn, lock.feedBtn, lock.patBtn, lock.actionBtn})
        EXPECT_FALSE(hidden->ActiveSelf()) << hidden->Name();
    EXPECT_TRUE(lock.finishPatBtn->ActiveSelf());
    EXPECT_TRUE(lock.touchMeTxt->ActiveSelf());
    auto* anchor = lock.touchMeTxt->GetComponent<platform::WorldAnchor>();
    EXPECT_EQ(anchor->target.Get(), &Holder(0));
    EXPECT_EQ(anchor->camera.Get(), lock.playerCam);
    // The slider carries the pet's own missionParam unscaled: the 321 set above comes back as 321.
    EXPECT_EQ(lock.missionSlider->value, 321.0f);
    // Back at rest the finish button and the hint go.
    Ctrl(0).state = State::Still;
    lock.RefreshPanel();
    EXPECT_FALSE(lock.finishPatBtn->ActiveSelf());
    EXPECT_FALSE(lock.touchMeTxt->ActiveSelf());
}

TEST_F(PlayerInteractionTest, TheTrickButtonOpensTheDialogAtRestAndEndsARunningTrick) {
    OpenPlay({PlayPet{.level = 4}});
    Lock().ActionBtn();
    EXPECT_TRUE(Lock().selectActionDialog->IsOpen());
    EXPECT_TRUE(Ui().IsDialogOpen()) << "the trick dialog holds the scene's touches";
    // Closed by hand, so that the last check shows the second press did not open it again.
    Lock().selectActionDialog->Close();
    Ctrl(0).state = State::Action;
    // The same handler now takes its other path: with a trick running it returns the pet to Still
    // and leaves the dialog shut.
    Lock().ActionBtn();
    EXPECT_EQ(Ctrl(0).state, State::Still);
    EXPECT_FALSE(Lock().selectActionDialog->IsOpen());
}

TEST_F(PlayerInteractionTest, MilkBelowLevelSevenDryFoodFromItInFrontOfThePlayerAtThePetsSize) {
    // The two levels sit on either side of the switch: 6 is the last to get milk, 7 the first to
    // get dry food.
    const struct {
        int level;
        const char* bowl;
    } cases[] = {{6, "MilkBowl"}, {7, "DryFoodBowl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The scene is opened anew for each level, so the count of one bowl below is not upset by
        // the bowl of the previous pass. The stomach starts at 100 so that the pet has room to eat
        // and goes into Feed.
        OpenPlay({PlayPet{.level = c.level, .stomach = 100}});
        // A yaw of 90 degrees faces the player along +x, which is why the expected bowl position
        // differs from the player's by kBowlAhead on x alone.
        Player().transform().SetEulerAngles({0, 90, 0});
        Lock().FeedBtn();
        const auto bowls = Bowls();
        ASSERT_EQ(bowls.size(), 1u);
        // Compares just the start of the name, so a suffix added to the spawned bowl's name does
        // no harm.
        EXPECT_EQ(bowls[0]->Name().rfind(c.bowl, 0), 0u) << bowls[0]->Name();
        const glm::vec3 expected =
            Player().transform().Position() + glm::vec3(LockOnManager::kBowlAhead, 0, 0);
        EXPECT_NEAR(glm::distance(bowls[0]->transform().Position(), expected), 0.0f, 1e-4f);
        EXPECT_NEAR(bowls[0]->transform().LocalScale().x, Param(0).size, 1e-6f);
        EXPECT_EQ(Ctrl(0).state, State::Feed);
        EXPECT_EQ(Ctrl(0).food.Get(), bowls[0]);
    }
}

TEST_F(PlayerInteractionTest, AFullPetLeavesTheBowlWhichGoesFiveSecondsLater) {
    OpenPlay({PlayPet{.level = 4, .stomach = TransData::GAGE_MAXVALUE}});
    Lock().FeedBtn();
    EXPECT_NE(Ctrl(0).state, State::Feed);
    ASSERT_EQ(Bowls().size(), 1u);
    // The checks bracket the five seconds: at 4.8 the bowl is still there, and 0.3 later, at 5.1,
    // it is gone. The stomach must end at the same maximum, as nothing was eaten.
    Run(4.8);
    EXPECT_EQ(Bowls().size(), 1u);
    EXPECT_NE(Ctrl(0).state, State::Feed);
    Run(0.3);
    EXPECT_TRUE(Bowls().empty());
    EXPECT_EQ(Param(0).stomachLevel, TransData::GAGE_MAXVALUE);
}

TEST_F(PlayerInteractionTest, AStillFingerKeepsThePetWaitingButEarnsNothing) {
    OpenPlay({PlayPet{.level = 4}});
    // Puts the pet into Pat first, because a touch on the locked pet in other states does not
    // start patting.
    Lock().PatBtn();
    const int exp = Param(0).exp, coins = SaveMethod::GetCoin();
    Press(Holder(0));
    ASSERT_TRUE(Touch().patting);
    // Two seconds longer than the pet waits when left alone, so it is the resting finger that
    // keeps it in Pat. After the release the wait runs its full length again, and 0.2 seconds past
    // it the pet is back at Still.
    Run(CatCtrl_AI::TRY_REACH_TIME + 2.0);
    EXPECT_EQ(Ctrl(0).state, State::Pat) << "a finger on the pet holds it there";
    EXPECT_EQ(Param(0).exp, exp);
    EXPECT_EQ(SaveMethod::GetCoin(), coins);
    EXPECT_FALSE(Touch().lying);
    Release();
    EXPECT_FALSE(Touch().patting);
    Run(CatCtrl_AI::TRY_REACH_TIME + 0.2);
    EXPECT_EQ(Ctrl(0).state, State::Still) << "left alone it gives up waiting";
}

TEST_F(PlayerInteractionTest, TwoSecondsOfStrokingAreFourPatsOfTwenty) {
    OpenPlay({PlayPet{.level = 4, .emotion = 100}});
    Lock().PatBtn();
    // Read after PatBtn, so anything the button itself changes is not counted as earned by the
    // stroke.
    const int exp = Param(0).exp, emotion = Param(0).emotionLevel, mission = Param(0).missionParam;
    const int coins = SaveMethod::GetCoin();
    Stroke(120);
    // 120 frames bring four pats, one for every 30 frames of movement. At twenty each, the same 80
    // goes to experience, emotion, mission and coins alike.
    const int gain = 4 * TransData::RECOVERY_PER_PAT;
    EXPECT_EQ(Param(0).exp, exp + gain);
    EXPECT_EQ(Param(0).emotionLevel, emotion + gain);
    EXPECT_EQ(Param(0).missionParam, mission + gain);
    EXPECT_EQ(SaveMethod::GetCoin(), coins + gain);
    EXPECT_EQ(Ctrl(0).state, State::Pat);
    // Stroke also lifts the finger at the end, so patting, lying, the time counter and the hand
    // must all have been reset, while the pet itself stays in Pat and can be stroked again.
    EXPECT_FALSE(Touch().patting);
    EXPECT_FALSE(Touch().lying) << "lifting the finger stands the pet up";
    EXPECT_EQ(Touch().pattedTime, 0.0f);
    EXPECT_FALSE(Touch().pattingHand->gameObject().ActiveSelf());
}

TEST_F(PlayerInteractionTest, TheHandFollowsTheStrokingFinger) {
    OpenPlay({PlayPet{.level = 4}});
    Lock().PatBtn();
    Press(Holder(0));
    // Moved off the press point, so a hand that stayed where the finger first landed would fail
    // the offset check.
    const glm::vec2 at = Centre() + glm::vec2(40, -25);
    In().FeedPointerMove(at);
    Run(kFrame);
    EXPECT_TRUE(Touch().pattingHand->gameObject().ActiveSelf());
    // The finger is given in screen coordinates and the hand's offset in canvas ones, so the
    // expected value goes through the same conversion the game provides.
    EXPECT_EQ(Touch().pattingHand->rect.offset, PlayerTouch::ScreenToCanvas(E(), at));
    EXPECT_TRUE(Shown("pattingHand"));
    Release();
    EXPECT_FALSE(Shown("pattingHand"));
}

TEST_F(PlayerInteractionTest, TouchingTheLockedPetOutsidePatDoesNothingAndKeepsTheSticks) {
    OpenPlay({PlayPet{.level = 4}, PlayPet{.level = 4}});
    // Pat is left out on purpose, since there the same press would start patting. The sticks stay
    // because a press that achieves nothing should not take the controls away.
    for (State s : {State::Still, State::Stroll, State::Chodai}) {
        SCOPED_TRACE(std::string(CatCtrl_AI::StateName(s)));
        Ctrl(0).state = s;
        Press(Holder(0));
        EXPECT_FALSE(Touch().patting);
        EXPECT_EQ(Lock().lockedCat, &Holder(0));
        EXPECT_TRUE(Shown("moveStick"));
        EXPECT_TRUE(Shown("rotateStick"));
        Release();
    }
}

TEST_F(PlayerInteractionTest, TouchingAnotherPetLocksItWithoutTurningAndHidesTheSticksForTheTouch) {
    OpenPlay({PlayPet{.level = 4}, PlayPet{.level = 4, .name = "Kuro"}});
    // Kept for comparison: locking by touch leaves the player's rotation exactly as it was,
    // whereas the change button turns the player to the pet.
    const glm::quat facing = Player().transform().Rotation();
    Press(Holder(1));
    EXPECT_EQ(Lock().lockedCat, &Holder(1));
    // The fallback of -1 matches no pet, so a missing entry cannot pass for the new index.
    EXPECT_EQ(Store().GetInt(SaveKey::lockedCatIndex, -1), 1);
    EXPECT_EQ(Lock().nameTxt->text, "Kuro");
    EXPECT_EQ(Player().transform().Rotation(), facing);
    EXPECT_FALSE(Shown("moveStick"));
    EXPECT_FALSE(Shown("rotateStick"));
    Release();
    EXPECT_TRUE(Shown("moveStick"));
    EXPECT_TRUE(Shown("rotateStick"));
}

// Without a scripted target the touch goes where the camera looks: through the pets' sight
// spheres and past the player's own body, onto the pet's body.
TEST_F(PlayerInteractionTest, ATapAimedThroughTheCameraFindsThePet) {
    OpenPlay({PlayPet{.level = 10}, PlayPet{.level = 10}});
    GameObject& pet = Holder(1);
    // Stands the player 1.5 units from the pet on its -z side. The identity rotation set next
    // looks along +z, straight at it.
    Player().transform().SetPosition(pet.transform().Position() + glm::vec3(0, 0, -1.5f));
    Player().transform().SetRotation(glm::quat(1, 0, 0, 0));
    // Lets the camera follow the player to the new place. Projecting before this frame would aim
    // with the old view.
    Run(kFrame);
    const auto* body = pet.GetComponent<platform::BoxCollider>();
    // Aims at the middle of the body's box in world space, as the pet's origin need not lie inside
    // its collider.
    const glm::vec3 centre = pet.transform().TransformPoint(body->Center());
    const glm::vec3 screen = Lock().playerCam->WorldToScreenPoint(centre);
    // A point behind the camera would still give x and y, but they would not be a place to tap.
    ASSERT_GT(screen.z, 0.0f);
    In().FeedPointerPress({screen.x, screen.y});
    Run(kFrame);
    // Pet 0 was locked at the start, so the lock moving to pet 1 proves that the ray reached this
    // body.
    EXPECT_EQ(Lock().lockedCat, &pet);
    Release();
}

TEST_F(PlayerInteractionTest, TouchesWhileADialogIsOpenAreIgnored) {
    OpenPlay({PlayPet{.level = 4}, PlayPet{.level = 4}});
    Ui().MoveBtn();
    Run(kFrame);
    ASSERT_TRUE(Ui().IsDialogOpen());
    Press(Holder(1));
    EXPECT_EQ(Lock().lockedCat, &Holder(0));
    Release();
}

TEST_F(PlayerInteractionTest, TheThrowGoesForwardAndTwiceAsMuchUp) {
    // The direction is forward plus twice up, normalized. In the third case the camera looks
    // steeply down: -0.894427 + 2 * 0.447214 cancels y, and 0.447214 + 2 * 0.894427 leaves
    // 2.236068 on z, so the ball flies level. In the last case the sum is zero, and the result
    // must be a zero vector because normalizing it would divide by zero.
    const struct {
        glm::vec3 forward, up, expected;
    } cases[] = {
        {{0, 0, 1}, {0, 1, 0}, glm::normalize(glm::vec3(0, 2, 1))},
        {{1, 0, 0}, {0, 1, 0}, glm::normalize(glm::vec3(1, 2, 0))},
        {{0, -0.894427f, 0.447214f}, {0, 0.447214f, 0.894427f}, glm::normalize(glm::vec3(0, 0, 2.236068f))},
        {{0, 2, 0}, {0, -1, 0}, {0, 0, 0}},  // nothing left to throw along
    };
    for (const auto& c : cases) {
        const glm::vec3 d = PlayerTouchItem::ThrowDirection(c.forward, c.up);
        EXPECT_NEAR(glm::distance(d, c.expected), 0.0f, 1e-5f);
    }
}

// Adds a ball made by hand, so the tests know where it lies and need not rely on the scene to
// supply one. Its height in the tests equals its radius, 0.05, which rests it on the floor at y =
// 0.
class BallInHandTest : public PlayerInteractionTest {
  protected:
    GameObject& MakeBall(const std::string& name, glm::vec3 at) {
        platform::Engine::BuildScope scope(E());
        GameObject& ball = E().CreateGameObject(name);
        ball.SetTag("Ball");
        ball.transform().SetPosition(at);
        ball.AddComponent<platform::SphereCollider>().SetRadius(0.05f);
        ball.AddComponent<platform::Rigidbody>().SetMass(0.1f);
        ball.AddComponent<BallController>();
        return ball;
    }
};

TEST_F(BallInHandTest, ABallIsHeldBeforeTheCameraAndThrownForwardAndUp) {
    OpenPlay({PlayPet{.level = 4}});
    GameObject& ball = MakeBall("TestBall", {0.5f, 0.05f, -1.5f});
    Run(kFrame);
    platform::EventLog::Clear();
    Press(ball);
    EXPECT_EQ(TouchItem().ball.Get(), &ball);
    // Held means being a child of the camera at a fixed local position, so the ball moves with the
    // view without being steered every frame.
    EXPECT_EQ(ball.transform().Parent(), &Lock().playerCam->transform());
    EXPECT_EQ(ball.transform().LocalPosition(), TouchItem().HeldAt());
    // Low in the view, as in a hand, and clear of the edges: never up by the horizon.
    Run(kFrame);
    const glm::vec2 screen = platform::ScreenSize(E());
    const glm::vec3 seen = Lock().playerCam->WorldToScreenPoint(ball.transform().Position(), screen);
    EXPECT_GT(seen.z, 0.0f);
    // Screen y counts downwards from the top, so a value between 0.62 and 0.85 of the height lies
    // in the lower part of the view but off the bottom edge.
    EXPECT_GT(seen.y, screen.y * 0.62f);
    EXPECT_LT(seen.y, screen.y * 0.85f);
    EXPECT_GT(seen.x, screen.x * 0.4f);
    EXPECT_LT(seen.x, screen.x * 0.75f);
    EXPECT_TRUE(ball.GetComponent<BallController>()->IsHeld());
    EXPECT_EQ(Logged("effect"), std::vector<std::string>{"HoldItem"});
    EXPECT_FALSE(Shown("moveStick"));
    Release();
    EXPECT_TRUE(Shown("moveStick"));

    const platform::Transform& cam = Lock().playerCam->transform();
    // Worked out before the click, from the camera as it stands when the ball leaves the hand;
    // Click runs a frame afterwards.
    const glm::vec3 direction = PlayerTouchItem::ThrowDirection(cam.Forward(), cam.Up());
    Click("throwBtn");
    EXPECT_FALSE(Shown("throwBtn"));
    EXPECT_EQ(ball.transform().Parent(), nullptr);
    EXPECT_EQ(TouchItem().ball.Get(), nullptr);
    EXPECT_FALSE(ball.GetComponent<BallController>()->IsHeld());
    EXPECT_EQ(Logged("effect"), std::vector<std::string>{"Throw"});
    const glm::vec3 v = ball.GetComponent<platform::Rigidbody>()->Velocity();
    // Stops here if the ball hardly moves, since normalizing a velocity near zero would make the
    // next check meaningless.
    ASSERT_GT(glm::length(v), 0.5f);
    // One frame of gravity bends it a little; the throw itself went along the direction.
    EXPECT_GT(glm::dot(glm::normalize(v), direction), 0.99f);
}

TEST_F(BallInHandTest, OneBallAtATimeAndNoneFromThePetCamera) {
    OpenPlay({PlayPet{.level = 4}});
    GameObject& first = MakeBall("FirstBall", {0.5f, 0.05f, -1.5f});
    GameObject& second = MakeBall("SecondBall", {-0.5f, 0.05f, -1.5f});
    Run(kFrame);
    Press(first);
    Release();
    Press(second);
    // The hand was already full, so the second press changes nothing: the first ball stays held
    // and the second stays without a parent.
    EXPECT_EQ(TouchItem().ball.Get(), &first);
    EXPECT_EQ(second.transform().Parent(), nullptr);
    EXPECT_TRUE(Shown("moveStick")) << "a touch that does nothing keeps the sticks";
    Release();
    // Empties the hand before the view changes. Otherwise the second ball could be refused for the
    // reason already tested, and the pet camera would prove nothing.
    Click("throwBtn");

    E().FindObjectOfType<SwitchCam>()->SetView(SwitchCam::View::Cam);
    Run(kFrame);
    Press(second);
    EXPECT_EQ(TouchItem().ball.Get(), nullptr);
    EXPECT_TRUE(Shown("rotateStick"));
    Release();
}

TEST_F(PlayerInteractionTest, WalkingGoesWhereThePlayerFacesStaysOnTheFloorAndStopsAtTheFence) {
    OpenPlay({PlayPet{.level = 4}});
    GameObject& player = Player();
    player.transform().SetPosition({0, 0, -2.3f});  // an open stretch of lawn along the near fence
    Run(kFrame);
    player.transform().SetEulerAngles({0, 90, 0});  // facing +x
    const glm::vec3 start = player.transform().Position();
    // Full forward on the stick moves along the player's facing, here +x, so z should barely
    // change. A walk along fixed world axes would show up in z instead.
    In().SetScriptedStick(platform::Stick::Move, {0, 1});
    Run(0.5);
    In().SetScriptedStick(platform::Stick::Move, {0, 0});
    const glm::vec3 moved = player.transform().Position() - start;
    EXPECT_GT(moved.x, 0.2f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    EXPECT_EQ(player.transform().Position().y, 0.0f);

    // Backwards into the near fence (z = -2.95) for longer than it takes to get there.
    player.transform().SetEulerAngles({0, 0, 0});
    In().SetScriptedStick(platform::Stick::Move, {0, -1});
    // From z = -2.3 the fence is 0.65 away, and three seconds leave plenty of time to push against
    // it. The player has to end between -2.5 and -2.95: close to the fence but not through it.
    Run(3.0);
    In().SetScriptedStick(platform::Stick::Move, {0, 0});
    const glm::vec3 at = player.transform().Position();
    EXPECT_GT(at.z, -2.95f);
    EXPECT_LT(at.z, -2.5f) << "it did walk up to the fence";
    EXPECT_EQ(at.y, 0.0f);
}

TEST_F(PlayerInteractionTest, ThePetViewAndStrokingHoldThePlayerStill) {
    OpenPlay({PlayPet{.level = 4}});
    GameObject& player = Player();
    // Tries both sticks for 0.3 seconds and returns the distance walked and the dot product of the
    // rotations before and after. A quaternion and its negative are the same rotation, so an
    // unturned player gives 1 or -1, and callers compare the absolute value.
    auto walkAndTurn = [&] {
        const glm::vec3 p = player.transform().Position();
        const glm::quat r = player.transform().Rotation();
        In().SetScriptedStick(platform::Stick::Move, {0.5f, 1});
        In().SetScriptedStick(platform::Stick::Rotate, {1, 0});
        Run(0.3);
        In().SetScriptedStick(platform::Stick::Move, {0, 0});
        In().SetScriptedStick(platform::Stick::Rotate, {0, 0});
        return std::pair{glm::distance(p, player.transform().Position()),
                         glm::dot(r, player.transform().Rotation())};
    };
    Lock().PatBtn();
    Press(Holder(0));
    ASSERT_TRUE(Touch().patting);
    auto [walked, turned] = walkAndTurn();
    EXPECT_EQ(walked, 0.0f);
    EXPECT_NEAR(std::abs(turned), 1.0f, 1e-6f);
    Release();

    // The finger has been lifted by now, so what holds the player still this time is the pet view
    // alone.
    E().FindObjectOfType<SwitchCam>()->SetView(SwitchCam::View::Cam);
    std::tie(walked, turned) = walkAndTurn();
    EXPECT_EQ(walked, 0.0f);
    EXPECT_NEAR(std::abs(turned), 1.0f, 1e-6f);
}

TEST_F(PlayerInteractionTest, LookingUpAndDownStopsAtTheLimits) {
    OpenPlay({PlayPet{.level = 4}});
    auto& cam = *E().FindObjectOfType<PlayerCam>();
    for (float v : {1.0f, -1.0f}) {
        In().SetScriptedStick(platform::Stick::Rotate, {0, v});
        // Long enough to reach the limit from the far end too: the second pass starts at minAngle
        // and has to cross the whole range to maxAngle.
        Run(5.0);
        In().SetScriptedStick(platform::Stick::Rotate, {0, 0});
        // Pushing the stick up lowers the x rotation, so looking up ends at minAngle and looking
        // down at maxAngle. The stored angle is clamped to exactly the limit, hence the strict
        // comparison.
        EXPECT_EQ(cam.rotXeuler, v > 0 ? cam.minAngle : cam.maxAngle);
        // Angles read back from a transform can come out a full turn away from the stored one, so
        // they are wrapped before comparing.
        EXPECT_NEAR(PlayerCam::WrapAngle(Lock().playerCam->transform().LocalEulerAngles().x), cam.rotXeuler,
                    1e-3f);
    }
}

}  // namespace
}  // namespace purr

namespace purr {
namespace {

// The view is taken from a little behind the player, but never from the other side of the fence.
TEST_F(PlayerInteractionTest, TheViewStaysInsideTheFence) {
    OpenPlay({PlayPet{.level = 4}});
    platform::Camera& cam = *Lock().playerCam;
    // The first case has free room behind. The next two stand with their backs close to one side,
    // and the last backs into a corner, where both x and z have to be held in.
    struct Case {
        glm::vec3 at;
        float yaw;
    } cases[] = {{{0, 0, 0}, 0}, {{0, 0, -2.75f}, 0}, {{2.75f, 0, 0}, -90}, {{-2.7f, 0, 2.7f}, 135}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.at.x << ", " << c.at.z << " facing " << c.yaw);
        Player().transform().SetPosition(c.at);
        Player().transform().SetEulerAngles({0, c.yaw, 0});
        Run(kFrame * 2);
        const glm::vec3 eye = cam.EyePosition();
        EXPECT_LE(std::abs(eye.x), 2.8f + 1e-3f);
        EXPECT_LE(std::abs(eye.z), 2.8f + 1e-3f);
        // Read again after the frames, so the check measures from where the player really stands
        // if the scene moved them.
        const glm::vec3 p = Player().transform().Position();
        const glm::vec3 behind = p - Player().transform().Forward() * 0.5f;
        // Half a unit behind the origin is (0, -0.5), well inside, so the full step is demanded
        // there. From z = -2.75 it would be -3.25, past the 2.8 limit, so the eye may come closer
        // and only the limits above apply.
        if (std::abs(behind.x) < 2.8f && std::abs(behind.z) < 2.8f) {
            EXPECT_GT(glm::distance(glm::vec2(eye.x, eye.z), glm::vec2(p.x, p.z)), 0.5f) << "room behind: the full step back";
        }
    }
}

}  // namespace
}  // namespace purr
