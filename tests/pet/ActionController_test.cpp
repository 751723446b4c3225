// Tricks in the real play scene: what a pet may learn, what it performs by itself, the form
// changes and their undoing, and the walking and flying tricks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ActionData.h"
#include "core/TransMethod.h"
#include "pet/ActionController.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "pet/CatSetter_Play.h"
#include "pet/IndiAction.h"
#include "pet/PropellerHat.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/MeshRenderer.h"
#include "play/LockOnManager.h"
#include "play/PlaceItemRefs.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

using testing::PlayPet;
using State = CatCtrl_AI::State;
using Mode = CatCtrl_AI::ReturnStillMode;

// Plays tricks in a scene built from saved data. A test sets the fields below before OpenPlay,
// because BeforePlay writes them to the store the scene starts from; a later change has no effect
// until the scene is opened again. The helpers take a pet's index, counted in the order of the
// list given to OpenPlay.
class ActionControllerTest : public testing::PlayPetsFixture {
  protected:
    // 0 the yard (a scratch pole and a box), 1 the room; `roomFurniture` adds a rug, a scratch pole
    // and the robot cleaner to the room's own bed and litter box.
    int location = 0;
    // Goes together with location = 1, since the saved slots belong to the room. Both must be set
    // before the scene opens.
    bool roomFurniture = false;
    // One hat id shared by all pets of the test. The propeller trick accepts 41 and 42; with -1 it
    // is not offered.
    int hat = -1;
    int back = -1;

    // Writes the fields to the store in the order the stage needs them: the place, then ownership
    // of furniture, then where the pieces stand, then what the pets wear.
    void BeforePlay() override {
        Store().SetInt(SaveKey::location, location);
        if (roomFurniture) {
            // Bought first: the stage leaves out pieces the player does not own.
            SaveMethod::Save_HaveFixed(4);
            SaveMethod::Save_HaveUnfixed(3);
            SaveMethod::Save_FixedSlot(5, {4, 0});  // a round rug
            SaveMethod::Save_FixedSlot(8, {2, 0});  // a scratch pole
            Store().Save(SaveMethod::GetAssignFileName(), SaveKey::unfixed, std::vector<int>{0, 3});
        }
        // The saved number is the last index and not a count, hence the <=. With nothing saved the
        // default 0 still dresses pet 0; a last index of 2 dresses pets 0, 1 and 2.
        for (int i = 0; i <= Store().GetInt(SaveKey::lastCatIndex, 0); ++i) {
            SaveMethodCat::SaveHat(i, hat);
            SaveMethodCat::SaveBack(i, back);
        }
    }

    ActionController& Actions(int i) { return *Holder(i).GetComponent<ActionController>(); }
    // Gives an empty string while the pet has no animator, so a comparison with a motion name
    // simply fails and a RunUntil that polls it keeps waiting.
    std::string Motion(int i) {
        auto* anim = Holder(i).GetComponent<CatAnim>();
        return anim && anim->anim ? anim->anim->CurrentStateName() : "";
    }
    // Puts the pet at rest and makes that rest outlast the test: 1e9 seconds never run out, so the
    // pet does not pick a walk or a trick of its own between two steps.
    void HoldStill(int i) {
        Ctrl(i).ReturnStill(Mode::NoMotionChange);
        Ctrl(i).stillWaitTime = 1e9f;
    }
    // Starts a trick as the trick menu does.
    void Perform(int i, int id) {
        // PreAction comes first, as it readies the pet for a trick; ExeAction then starts the one
        // asked for. Tests that count on the previous trick being undone go through this pair as
        // well.
        Ctrl(i).PreAction();
        Actions(i).ExeAction(id, false);
    }
    // The pet's own trick draw, with what it knows now.
    void Auto(int i) {
        // The same preparation as in Perform, but AutoAction decides what follows: it may teach a
        // new trick, perform a known one, or find nothing to do and send the pet back to rest.
        Ctrl(i).PreAction();
        Actions(i).AutoAction();
    }
};

// --- learning ---

TEST_F(ActionControllerTest, CannotLearnNeverRefusesAPetWithOneTrickAndHalfTheTimeOneWithTwo) {
    // Level 20 leaves plenty of room above one or two tricks, so the level limit plays no part in
    // the first two counts.
    OpenPlay({PlayPet{.shape = 1, .level = 20}});
    HoldStill(0);
    ActionController& a = Actions(0);
    std::map<int, int> refused;
    for (int known : {1, 2}) {
        // The same id repeated is enough here, as the test varies how many tricks are known and
        // not which.
        a.gotActions.assign(static_cast<size_t>(known), 2);
        // A fair coin over 1000 draws has a standard deviation of about 16, so the margin of 50
        // used below is roughly three of them.
        for (int i = 0; i < 1000; ++i) refused[known] += a.CannotLearn() ? 1 : 0;
    }
    EXPECT_EQ(refused[1], 0);
    // Seeded: the one generator's coin for 1000 draws.
    EXPECT_NEAR(refused[2], 500, 50);
    // Twenty tricks at level 20 reach the limit, and from there the answer no longer depends on
    // the coin.
    a.gotActions.assign(20, 2);
    EXPECT_TRUE(a.CannotLearn()) << "as many tricks as its level";
}

TEST_F(ActionControllerTest, EachSpeciesIsOfferedOnlyItsOwnTricks) {
    // Clothing opens some tricks, so both pets are dressed before the scene opens. Hat 41 is one
    // of the two that the propeller trick accepts.
    hat = 41;
    back = 0;
    OpenPlay({PlayPet{.shape = 1, .level = 30}, PlayPet{.shape = 8, .level = 30}});
    for (int i : {0, 1}) HoldStill(i);
    // Everything else learned already, so that every gate is open.
    const std::vector<int> known = {1, 4, 5, 10, 24};
    for (int pet : {0, 1}) {
        Actions(pet).gotActions = known;
        // The species check runs over whatever is offered, so it would also pass on an empty list.
        // The two counts after the loop make sure that each species really gets a trick of its
        // own.
        for (int id : Actions(pet).GetCanLearnList()) {
            if (pet == 0)
                EXPECT_FALSE(TransMethod::IsActionForDog(id)) << "a cat is offered dog trick " << id;
            else
                EXPECT_FALSE(TransMethod::IsActionForCat(id)) << "a dog is offered cat trick " << id;
        }
    }
    const std::vector<int> cat = Actions(0).GetCanLearnList(), dog = Actions(1).GetCanLearnList();
    EXPECT_TRUE(std::count(cat.begin(), cat.end(), ActionData::FastAirKnead));
    EXPECT_TRUE(std::count(dog.begin(), dog.end(), ActionData::Paw));
}

TEST_F(ActionControllerTest, TheLateTricksOpenAtTheSeventhLearned) {
    OpenPlay({PlayPet{.shape = 1, .level = 30}});
    HoldStill(0);
    // No id stands in both lists, so a late trick can't be missing merely because the pet already
    // knows it.
    const std::vector<int> late = {9, 15, 16, 17, 18, 21, 29, 34, 35};
    const std::vector<int> early = {0, 2, 3, 5, 7, 12, 13};
    for (int known : {6, 7}) {
        // Takes the first `known` entries of the seven: six leave out the last one, 13, and seven
        // take the whole list. One more trick is the sole difference between the two rounds.
        Actions(0).gotActions.assign(early.begin(), early.begin() + known);
        const std::vector<int> can = Actions(0).GetCanLearnList();
        for (int id : late)
            EXPECT_EQ(std::count(can.begin(), can.end(), id), known == 7 ? 1 : 0) << id << " with " << known;
    }
}

// One row of the propeller test: the hat worn, the tricks already known, and whether the trick
// must then be offered. Both conditions have to hold together.
struct NekopterCase {
    int hat;
    std::vector<int> known;
    bool offered;
};

TEST_F(ActionControllerTest, NekopterNeedsAPropellerHatAndFloatOrSwing) {
    // The first two rows pass with either hat and either trick. The others each break one
    // condition: a right hat with an unrelated trick, both tricks under a wrong hat, and a fitting
    // trick with no propeller hat.
    const std::vector<NekopterCase> cases = {
        {41, {5}, true}, {42, {4}, true}, {41, {0}, false}, {12, {4, 5}, false}, {-1, {5}, false},
    };
    for (const NekopterCase& c : cases) {
        // Must come before OpenPlay, which is called anew for each row so that the saved hat
        // reaches the pet.
        hat = c.hat;
        OpenPlay({PlayPet{.shape = 1, .level = 30}});
        HoldStill(0);
        Actions(0).gotActions = c.known;
        const std::vector<int> can = Actions(0).GetCanLearnList();
        EXPECT_EQ(std::count(can.begin(), can.end(), ActionData::Nekopter), c.offered ? 1 : 0) << "hat " << c.hat;
    }
}

TEST_F(ActionControllerTest, ANewDogLearnsOneTrickAtLevelOneAndACatKeepsItsKnead) {
    // Pets 1 and 2, the dog and the second cat, are the ones driven below; pet 0 takes no part.
    // The dog starts with nothing and the cat with its one trick.
    OpenPlay({PlayPet{.shape = 1, .level = 1, .actions = {0}}, PlayPet{.shape = 8, .level = 1, .actions = {}},
              PlayPet{.shape = 2, .level = 1, .actions = {0}}});
    // Six draws per pet give it several chances to learn too much. At level 1 a single trick fills
    // the limit, so the dog may learn in one of them and the cat in none.
    for (int round = 0; round < 6; ++round)
        for (int pet : {1, 2}) {
            HoldStill(pet);
            Auto(pet);
            Run(0.1);
            Actions(pet).FinishAction(true, Mode::StandSit);
        }
    EXPECT_EQ(SaveMethodCat::GetActions(1).size(), 1u) << "the dog learned exactly one";
    EXPECT_EQ(SaveMethodCat::GetActions(2), std::vector<int>{0}) << "a cat at level 1 knows only its knead";
}

TEST_F(ActionControllerTest, LearningAnnouncesTheTrickAndPerformsIt) {
    // With no tricks known and level 3 there is nothing to perform and room to learn, so the draw
    // has to teach one.
    OpenPlay({PlayPet{.shape = 8, .level = 3, .actions = {}, .name = "Pochi"}});
    HoldStill(0);
    // Throws away what was logged while the scene opened; otherwise the exact counts below would
    // include events that have nothing to do with learning.
    platform::EventLog::Drain();
    Auto(0);
    ASSERT_EQ(SaveMethodCat::GetActions(0).size(), 1u);
    const int learned = SaveMethodCat::GetActions(0)[0];
    Run(0.1);
    std::vector<std::string> toasts, effects;
    for (auto& ev : platform::EventLog::Drain()) {
        if (ev.kind == "toast") toasts.push_back(ev.name);
        if (ev.kind == "effect") effects.push_back(ev.name);
    }
    EXPECT_EQ(effects, std::vector<std::string>{"LearnAction"});
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], "Pochi learned \"" + TransMethod::GetActionName<ActionData>(learned) + "\" !");
    CatBody* body = Holder(0).GetComponent<CatSetter_Play>()->catBody;
    EXPECT_TRUE(body->exclamation->ActiveSelf());
    // With the 0.1 s already run this makes 9.7 s, just past the moment at which the sign goes
    // out.
    Run(9.6);
    EXPECT_FALSE(body->exclamation->ActiveSelf()) << "the sign goes after 9.5 s";
}

TEST_F(ActionControllerTest, LearnWordsIsNeverPerformedByItself) {
    // One trick at level 1 fills the limit, so the pet can't learn another, and the draw is left
    // with this trick alone.
    OpenPlay({PlayPet{.shape = 1, .level = 1, .actions = {29}}});
    HoldStill(0);
    for (int i = 0; i < 20; ++i) {
        Auto(0);
        // -1 stands for no running trick. Twenty rounds are run because the draw is random and one
        // quiet round would prove little.
        EXPECT_EQ(Actions(0).currentId, -1);
        EXPECT_EQ(Ctrl(0).state, State::Still) << "nothing left to do: back to rest at once";
    }
}

TEST_F(ActionControllerTest, TheLitterTrickRunsByItselfOnlyAfterAMeal) {
    location = 1;
    // Level 1 again blocks learning, so the litter trick is the sole candidate and canLitter alone
    // decides between the two draws.
    OpenPlay({PlayPet{.shape = 1, .level = 1, .actions = {11}}});
    HoldStill(0);
    Auto(0);
    EXPECT_EQ(Ctrl(0).state, State::Still) << "not eaten yet";
    // Set by hand in place of a meal, which keeps eating out of this test.
    Actions(0).canLitter = true;
    Auto(0);
    EXPECT_EQ(Actions(0).currentId, ActionData::Litter);
    EXPECT_TRUE(Actions(0).moving) << "walks to the box";
    EXPECT_TRUE(RunUntil([&] { return !Actions(0).moving; }, 14.0)) << "gets there (or gives up)";
    EXPECT_FALSE(Actions(0).canLitter && Motion(0) == CatAnim::SIT) << "it sat in the box and is done";
}

// --- form changes ---

TEST_F(ActionControllerTest, BigLastsUntilTheNextTrickWhichShrinksItBackWithAPuff) {
    OpenPlay({PlayPet{.shape = 1, .level = 5}});
    HoldStill(0);
    // Read before the change, as this is the size the next trick has to bring back.
    const float own = Param(0).size;
    Perform(0, ActionData::Big);
    EXPECT_FLOAT_EQ(Param(0).size, 2.0f);
    EXPECT_EQ(Ctrl(0).state, State::Still) << "the change itself is over at once";
    Run(5.0);
    EXPECT_FLOAT_EQ(Param(0).size, 2.0f) << "stays big while it rests";
    // Counts the living puffs. An object already marked for destruction still sits in the list for
    // a while, so it is left out.
    auto puffs = [&] {
        int n = 0;
        for (auto& o : E().Objects()) n += o->Name() == "ActionEffect(Clone)" && !o->Destroying();
        return n;
    };
    // Taken right before the next trick, so a puff left over from growing is not mistaken for the
    // one that shrinking makes.
    const int before = puffs();
    Perform(0, ActionData::Rotation);
    EXPECT_FLOAT_EQ(Param(0).size, own);
    EXPECT_EQ(puffs(), before + 1);
}

TEST_F(ActionControllerTest, EachFormChangeIsUndoneByTheNextTrick) {
    OpenPlay({PlayPet{.shape = 1, .level = 5}});
    HoldStill(0);
    CatSetter_Play& setter = *Holder(0).GetComponent<CatSetter_Play>();
    platform::Transform& body = setter.body->transform();
    // Scale and coat are remembered while the pet is still in its own form; each case below has to
    // return to exactly these.
    const glm::vec3 scale = body.LocalScale();
    const auto coat = setter.catBody->smr[0]->material;
    // A trick and a test for its visible effect. The test is asked twice: it must be true after
    // the trick and false once the next one has begun.
    struct Case {
        int id;
        std::function<bool()> changed;
    };
    const std::vector<Case> cases = {
        {ActionData::Paper, [&] { return body.LocalScale().z < 0.02f; }},
        {ActionData::Small, [&] { return Param(0).size == 0.3f; }},
        {ActionData::Invisible, [&] { return setter.catBody->smr[0]->shadowsOnly; }},
        {ActionData::ChangeFood, [&] { return Actions(0).food && body.LocalScale().x < 0.01f; }},
        {ActionData::ChangeHair, [&] { return Actions(0).hairChanged; }},
        {ActionData::Jelly, [&] { return setter.catBody->smr[0]->material != coat; }},
    };
    for (const Case& c : cases) {
        Perform(0, c.id);
        Run(0.1);
        EXPECT_TRUE(c.changed()) << c.id;
        // Any next trick undoes the form; this one is not a form change itself, so what remains
        // afterwards must be the pet's own looks.
        Perform(0, ActionData::AirKnead);
        Run(0.1);
        EXPECT_FALSE(c.changed()) << c.id << " undone";
        EXPECT_NEAR(body.LocalScale().x, scale.x, 1e-4) << c.id;
        EXPECT_NEAR(body.LocalScale().z, scale.z, 1e-4) << c.id;
        EXPECT_FALSE(setter.catBody->smr[0]->shadowsOnly);
        EXPECT_EQ(setter.catBody->smr[0]->material, coat) << c.id;
        // Ends the second trick, so that the next case starts from rest and not from a trick still
        // running.
        Actions(0).FinishAction(true, Mode::StandSit);
    }
}

TEST_F(ActionControllerTest, TheTrickButtonEndsTheRunningTrick) {
    OpenPlay({PlayPet{.shape = 1, .level = 5, .actions = {0, 2}}});
    HoldStill(0);
    Perform(0, ActionData::Rotation);
    // Lit by hand, to show that the button also puts out the sign along with the trick.
    Actions(0).exclamation->SetActive(true);
    Run(1.0);
    EXPECT_EQ(Ctrl(0).state, State::Action);
    E().FindObjectOfType<LockOnManager>()->ActionBtn();
    EXPECT_EQ(Ctrl(0).state, State::Still);
    EXPECT_EQ(Actions(0).currentId, -1);
    EXPECT_EQ(Actions(0).rotateSpeed, 0.0f) << "the spin stops";
    EXPECT_FALSE(Actions(0).exclamation->ActiveSelf());
}

TEST_F(ActionControllerTest, ATimedTrickEndsAfterTenSeconds) {
    OpenPlay({PlayPet{.shape = 1, .level = 5}});
    HoldStill(0);
    Perform(0, ActionData::Rotation);
    // At 40 degrees a second one second turns the pet by 40, above the 30 asked for. A wrap past
    // 360 would read as 320 and pass too.
    const float yaw0 = Holder(0).transform().EulerAngles().y;
    Run(1.0);
    EXPECT_GT(std::abs(Holder(0).transform().EulerAngles().y - yaw0), 30.0f) << "it spins at 40 degrees a second";
    // Brackets the end of the trick: 1.0 + 8.8 = 9.8 s is still within it, and 0.4 s more makes
    // 10.2 s.
    Run(8.8);
    EXPECT_EQ(Ctrl(0).state, State::Action);
    Run(0.4);
    EXPECT_EQ(Ctrl(0).state, State::Still);
}

// --- walking and flying ---

TEST(ScratchPosTest, ABigPetStandsFartherFromThePoleSoThatItsPawsTouchIt) {
    const glm::vec3 pole(1.0f, 0.0f, 2.0f), forward(0.0f, 0.0f, 1.0f);
    const glm::vec3 big = Action_Scratch::ScratchPos(pole, forward, 1.0f, 0.11f);
    const glm::vec3 small = Action_Scratch::ScratchPos(pole, forward, 0.52f, 0.11f);
    // The sizes differ by 1.0 - 0.52 = 0.48, so between these two the distance grows by 0.0696 /
    // 0.48 = 0.145 m per unit of size.
    EXPECT_NEAR(glm::distance(big, pole) - glm::distance(small, pole), 0.0696f, 1e-5f);
    // 0.055 is half of the 0.11 passed in. The small pet thus stands 0.135 m from the pole and the
    // big one 0.2046 m.
    EXPECT_NEAR(glm::distance(small, pole), 0.055f + 0.08f, 1e-5f);
    EXPECT_EQ(big.y, 0.0f);
}

TEST_F(ActionControllerTest, AScratcherWithAPoleLearnsScratchThenWalksToThePoleAndScratches) {
    OpenPlay({PlayPet{.shape = 1, .level = 30, .actions = {1}}});
    HoldStill(0);
    ASSERT_FALSE(E().FindObjectOfType<PlaceItemRefs>()->scratchPoles.empty()) << "the yard has its pole";
    // Sets the known tricks again, so that the offer below rests on trick 1 and on nothing picked
    // up since the scene opened.
    Actions(0).gotActions = {1};
    const std::vector<int> can = Actions(0).GetCanLearnList();
    EXPECT_TRUE(std::count(can.begin(), can.end(), ActionData::Scratch));
    Actions(0).LearnNewAction(ActionData::Scratch);
    Ctrl(0).PreAction();
    Actions(0).ExeAction(ActionData::Scratch, false);
    ASSERT_TRUE(RunUntil([&] { return Motion(0) == CatAnim::SCRATCH; }, 12.0)) << "reaches the pole";
    platform::GameObject& pole = *E().FindObjectOfType<PlaceItemRefs>()->scratchPoles[0];
    EXPECT_LT(TransMethod::GetDistance_HeightAdjusted(Holder(0), pole), 0.3f);
    EXPECT_EQ(Ctrl(0).state, State::Action);
    // Counted from the first frame of scratching and not from the start of the walk, since
    // RunUntil returned when the motion began.
    Run(15.2);
    EXPECT_EQ(Ctrl(0).state, State::Still) << "scratches for 15 s";
}

TEST_F(ActionControllerTest, TheRiderOfTheRobotCleanerIsPutDownBehindItAfterThirtySeconds) {
    location = 1;
    roomFurniture = true;
    OpenPlay({PlayPet{.shape = 1, .level = 10, .actions = {20}}});
    HoldStill(0);
    ASSERT_FALSE(E().FindObjectOfType<PlaceItemRefs>()->roombas.empty());
    platform::GameObject& robot = *E().FindObjectOfType<PlaceItemRefs>()->roombas[0];
    Perform(0, ActionData::Roomba);
    // Climbing on makes the pet a child of the robot, so it is carried along; the parent is
    // therefore the sign that the ride has begun.
    ASSERT_TRUE(RunUntil([&] { return Holder(0).transform().Parent() == &robot.transform(); }, 12.0)) << "climbs on";
    Run(1.5);
    EXPECT_GT(Holder(0).transform().Position().y, 0.05f) << "sits on the lid";
    const glm::vec3 before = Holder(0).transform().Position();
    Run(5.0);
    const float rode = glm::distance(Holder(0).transform().Position(), before);
    ASSERT_TRUE(RunUntil([&] { return Ctrl(0).state == State::Still; }, 30.0));
    EXPECT_EQ(Holder(0).transform().Parent(), nullptr);
    glm::vec3 back = robot.transform().Forward();
    back.y = 0;
    // `back` holds the robot's forward direction, and subtracting it gives the spot 0.2 m behind.
    // Its height is dropped before normalizing, so a tilt can't shorten the distance along the
    // floor.
    const glm::vec3 expected = robot.transform().Position() - glm::normalize(back) * 0.2f;
    EXPECT_NEAR(Holder(0).transform().Position().x, expected.x, 0.02f);
    EXPECT_NEAR(Holder(0).transform().Position().z, expected.z, 0.02f);
    EXPECT_NEAR(Holder(0).transform().Position().y, 0.0f, 0.03f);
    // Once off the robot the pet needs its agent again, or it could not walk anywhere after the
    // ride.
    EXPECT_TRUE(Holder(0).GetComponent<platform::NavAgent>()->Enabled());
    (void)rode;
}

TEST_F(ActionControllerTest, ShadowBoxingOneUsesOnlyTheLeftPawAndTwoBoth) {
    OpenPlay({PlayPet{.shape = 1, .level = 10}});
    HoldStill(0);
    for (int id : {ActionData::Boxing1, ActionData::Boxing2}) {
        std::set<std::string> motions;
        Perform(0, id);
        // The condition does double duty: each time it is asked it also notes the current motion,
        // so the set holds what was seen up to the end of the trick.
        RunUntil([&] {
            motions.insert(Motion(0));
            return Ctrl(0).state != State::Action;
        }, 16.0);
        EXPECT_TRUE(motions.count(CatAnim::PUNCH_L)) << id;
        EXPECT_EQ(motions.count(CatAnim::PUNCH_R), id == ActionData::Boxing2 ? 1u : 0u) << id;
    }
}

TEST_F(ActionControllerTest, APropellerFlightWithOnlySwingHangsAndSpinsTheRotor) {
    hat = 41;
    OpenPlay({PlayPet{.shape = 1, .level = 10, .actions = {4, 22}}});
    HoldStill(0);
    // Several flights, as a single one could not tell a fixed pose from a lucky draw. Each ends on
    // the ground, so the next one has to take off again.
    for (int round = 0; round < 4; ++round) {
        Perform(0, ActionData::Nekopter);
        Run(1.0);
        EXPECT_EQ(Motion(0), CatAnim::HANG);
        EXPECT_TRUE(Actions(0).flying);
        EXPECT_GT(Holder(0).transform().Position().y, 0.05f) << "in the air";
        auto* rotor = Holder(0).GetComponentInChildren<PropellerHat>();
        ASSERT_NE(rotor, nullptr);
        EXPECT_TRUE(rotor->flying);
        // The checks that follow run no frame in between: finishing must stop the rotor, clear the
        // flag and put the pet down at once.
        Actions(0).FinishAction(true, Mode::StandSit);
        EXPECT_FALSE(rotor->flying);
        EXPECT_FALSE(Actions(0).flying);
        EXPECT_NEAR(Holder(0).transform().Position().y, 0.0f, 0.03f) << "back on the ground";
    }
}

TEST_F(ActionControllerTest, AWingFlightFlapsTheWings) {
    back = 3;
    OpenPlay({PlayPet{.shape = 8, .level = 10, .actions = {30}}});
    HoldStill(0);
    Perform(0, ActionData::WingFly);
    Run(0.5);
    platform::Animator* wings = Holder(0).GetComponent<CatSetter_Play>()->catBody->wingAnim;
    ASSERT_NE(wings, nullptr);
    EXPECT_EQ(wings->CurrentStateName(), "Flap");
    EXPECT_EQ(Motion(0), CatAnim::FLOATING);
    Actions(0).FinishAction(true, Mode::StandSit);
    // The animator needs some frames to get from flapping to idle, unlike the flags of the
    // propeller flight.
    Run(0.5);
    EXPECT_EQ(wings->CurrentStateName(), "Idle");
}

TEST_F(ActionControllerTest, TheWandersMoveThePetAndTheMoonwalkTurnsTheBody) {
    OpenPlay({PlayPet{.shape = 1, .level = 10}});
    HoldStill(0);
    for (int id : {ActionData::BadSleepMove, ActionData::Moonwalk, ActionData::Slide, ActionData::Dash}) {
        const glm::vec3 start = Holder(0).transform().Position();
        Perform(0, id);
        if (id == ActionData::Moonwalk) {
            // Asked before any frame has run, so the turn belongs to the start of the trick. The
            // absolute value accepts -180 as well; the body turns inside the holder, whose own
            // heading is left alone.
            EXPECT_NEAR(std::abs(Holder(0).GetComponent<CatSetter_Play>()->body->transform().LocalEulerAngles().y), 180.0f, 0.1f);
        }
        Run(3.0);
        EXPECT_GT(glm::distance(Holder(0).transform().Position(), start), 0.1f) << id;
        EXPECT_TRUE(RunUntil([&] { return Ctrl(0).state == State::Still; }, 16.0)) << id;
        // Checked after each of the four tricks, so a turn left over from the moonwalk would show
        // here and could not spoil the tricks after it.
        EXPECT_NEAR(Holder(0).GetComponent<CatSetter_Play>()->body->transform().LocalEulerAngles().y, 0.0f, 0.1f);
    }
}

}  // namespace
}  // namespace purr
