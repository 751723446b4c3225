// Work in the online room, in a real headless game against a room service in the same process.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "economy/AppearHuman.h"
#include "economy/UIinWorkChara.h"
#include "economy/WorkBtn.h"
#include "economy/WorkChara.h"
#include "economy/WorkCoinTxt.h"
#include "economy/WorkGenerator.h"
#include "economy/WorkHolder.h"
#include "economy/WorkManager.h"
#include "economy/WorkPoint.h"
#include "online/AssetContainer_Online.h"
#include "online/CatSetter_Online.h"
#include "online/CustomPropMethods.h"
#include "pet/AnimCommon.h"
#include "platform/anim/Animator.h"
#include "online/OnlineService.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "platform/diag/EventLog.h"
#include "platform/input/Input.h"
#include "platform/storage/Stores.h"
#include "platform/ui/Widget.h"
#include "server/RoomServer.h"
#include "storage/SaveKey.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using namespace platform;
using Type = Work::Type;

// Gives each test its own room service and a headless game in one process. SetUp starts the
// service, points the client at it and writes a known pet into the save; a test then calls
// EnterRoom before it uses Container, Generator, Manager or Btn, because those helpers dereference
// objects that come with the online scene.
class WorkTest : public testing::GameFixture {
protected:
    void SetUp() override {
        server::RoomServerSettings s;
        // Port 0 lets the system pick a free port, so the address below can be built only after
        // Start, from Port().
        s.port = 0;
        s.log = false;
        server = std::make_unique<server::RoomServer>(s);
        ASSERT_TRUE(server->Start());
        OnlineService::SetEveryRegion("127.0.0.1:" + std::to_string(server->Port()));
        StartGame();
        Run(2);
        // The service gets its turn after every frame, on the test's own thread. Client and
        // service therefore advance together whenever the host steps, and a wait that did not step
        // frames would never see an answer.
        Host().afterFrame = [this] { server->Poll(0); };
        // The save is filled before any test loads the online scene, so the avatar enters with
        // this pet. A test that needs another shape or other actions overwrites the same C0.kv3
        // keys later.
        Store().SetInt(SaveKey::lastCatIndex, 0);
        Store().SetInt(SaveKey::showedControls, 1);
        Store().SetInt(SaveKey::OnlineAlert, 1);
        Store().Save("C0.kv3", "Name", std::string("Mochi"));
        Store().Save("C0.kv3", "Exp", 1800 * 3);  // level 5
        Store().Save("C0.kv3", "GotActions", std::vector<int>{1, 2});  // the air scratch among them
    }
    // The client and the region address are static state that would outlive the fixture, so both
    // are put back before the next test starts its own service on another port.
    void TearDown() override {
        OnlineService::ResetClient();
        OnlineService::SetEveryRegion(OnlineService::kLocalService);
    }
    // Loads the scene and waits for the player object, not just the container: the avatar appears
    // only some frames after the scene does. The short run afterwards gives the new objects a few
    // frames before a test reads them.
    void EnterRoom() {
        Host().engine().Scenes().LoadScene("Online");
        ASSERT_TRUE(Until([&] { return Container() && Container()->player; })) << "the avatar never came";
        Run(0.1);
    }

    // Steps frames until the condition holds or the time is up. The limit is real time, not the
    // fixture's clock, because messages pass over a real socket; the one millisecond sleep leaves
    // them time to arrive. The condition is tested after a step, so at least one frame has run
    // when this returns true.
    bool Until(const std::function<bool()>& done, int ms = 4000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            Host().Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Looked up afresh on each call and null until the scene has one, which is what EnterRoom
    // polls for.
    AssetContainer_Online* Container() { return Host().engine().FindObjectOfType<AssetContainer_Online>(); }
    WorkGenerator& Generator() { return *Host().engine().FindObjectOfType<WorkGenerator>(); }
    WorkManager& Manager() { return *Container()->workManager; }
    WorkBtn& Btn() { return *Container()->workBtn; }
    Transform& Avatar() { return Container()->player->transform(); }
    float AvatarScale() { return Avatar().LocalScale().x; }
    // Leaves out spots already marked for destruction, so a spot that is on its way out is not
    // counted as standing.
    std::vector<WorkHolder*> Spots() {
        std::vector<WorkHolder*> out;
        for (WorkHolder* h : Host().engine().FindObjectsOfType<WorkHolder>(true))
            if (!h->gameObject().Destroying()) out.push_back(h);
        return out;
    }
    WorkPoint* PointOf(Type type) {
        for (GameObject* o : Host().engine().FindGameObjectsWithTag("WorkPoint"))
            if (auto* p = o->GetComponent<WorkPoint>(); p && p->type == type) return p;
        return nullptr;
    }
    GameObject* Named(const std::string& name) { return Host().engine().Find(name); }
    // A spot at the point of that kind, decided, as a player finds it.
    WorkHolder& SpotAt(Type type) {
        // Decide is called by hand instead of waiting for the spot's start step, so its kind, dish
        // and reward can be read as soon as this returns. The reference is good only until the
        // spot is destroyed, which also happens when its job ends.
        WorkPoint* point = PointOf(type);
        EXPECT_NE(point, nullptr);
        WorkHolder* h = point->GenerateWorkHolder("Mochi", Container()->mainCam);
        h->Decide();
        return *h;
    }
    // Takes local time and stores UTC: 11:59:59 on the 22nd becomes 02:59:59 UTC, and midnight on
    // the 22nd becomes 15:00 UTC on the 21st.
    void SetLocal(int y, int mo, int d, int h, int mi, int s) {
        // The fixture's clock is nine hours ahead of UTC.
        clock.SetUtcNow(DateTime::FromCivil(y, mo, d, h, mi, s).AddSeconds(-9 * 3600));
    }

    std::unique_ptr<server::RoomServer> server;
};

TEST_F(WorkTest, EachPetIsOfferedOnlyTheJobsItCanDo) {
    struct Case {
        const char* what;
        int shape;
        std::vector<int> actions;
        std::set<Type> points;     // the kinds of point it may work at
        // NotSpec and Dog may be kinds of point but are missing from every set here: a spot must
        // have settled on a concrete job by the time it is read.
        std::set<Type> spotKinds;  // what the spots turn out as
    };
    const std::set<Type> all = {Type::Sleep, Type::Eat, Type::NotSpec, Type::Scratch,
                                Type::Massage, Type::Pound, Type::Dog};
    std::set<Type> noScratch = all;
    noScratch.erase(Type::Scratch);
    const Case cases[] = {
        {"a dog", 7, {1, 2}, {Type::Sleep, Type::Eat, Type::NotSpec}, {Type::Sleep, Type::Eat}},
        {"a cat without the air scratch", 1, {2, 3}, noScratch, {Type::Sleep, Type::Eat, Type::Massage, Type::Pound}},
        {"a cat with it", 1, {1}, all, {Type::Sleep, Type::Eat, Type::Scratch, Type::Massage, Type::Pound}},
    };
    EnterRoom();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pet is changed while the room stays loaded, so Generate has to take shape and
        // actions from the save on each call.
        Store().Save("C0.kv3", "Shape", c.shape);
        Store().Save("C0.kv3", "GotActions", c.actions);
        std::set<Type> spotKinds;
        // Many rounds, so that every draw has its chance.
        for (int round = 0; round < 40; ++round) {
            // Old spots are destroyed and given a frame to go before the list of pointers to them
            // is emptied; the loops below then meet only this round's spots.
            for (WorkHolder* h : Spots()) Host().engine().Destroy(&h->gameObject());
            Run(0.02);
            Generator().generated.clear();
            Generator().Generate();
            std::set<Type> points;
            for (WorkPoint* p : Generator().workPoints) points.insert(p->type);
            // The set of usable points follows from the pet alone, so it must match exactly in
            // every round, unlike the kinds drawn from it.
            EXPECT_EQ(points, c.points);
            Run(0.02);  // the spots' start step decides their kind
            for (WorkHolder* h : Generator().generated) spotKinds.insert(h->type);
        }
        for (Type t : spotKinds) EXPECT_TRUE(c.spotKinds.count(t)) << Work::TypeName(t);
        // A cat's rarer kinds might not turn up even in 40 rounds, so for cats only forbidden
        // kinds fail. The dog has just two kinds to draw, and both are required.
        if (c.shape == 7) {
            EXPECT_EQ(spotKinds, c.spotKinds);
        }
    }
}

TEST_F(WorkTest, AsManySpotsAsJobsLeftEachAtADifferentPoint) {
    Store().SetString(SaveKey::workResetDate, "");  // a new half-day: three jobs
    EnterRoom();
    EXPECT_EQ(Store().GetInt(SaveKey::workCount, 0), 3);
    // These three were put up by entering the room; the test has not called Generate yet.
    EXPECT_EQ(Spots().size(), 3u);
    for (int left : {2, 1, 0}) {
        SCOPED_TRACE(left);
        for (WorkHolder* h : Spots()) Host().engine().Destroy(&h->gameObject());
        Run(0.02);
        Store().SetInt(SaveKey::workCount, left);
        Generator().generated.clear();
        Generator().Generate();
        ASSERT_EQ(Generator().generated.size(), static_cast<size_t>(left));
        // A spot is a child of its point, so as many distinct parents as spots means that no point
        // was used twice. With 0 left, both counts are 0.
        std::set<Transform*> points;
        for (WorkHolder* h : Generator().generated) points.insert(h->transform().Parent());
        EXPECT_EQ(points.size(), static_cast<size_t>(left));
    }
}

TEST_F(WorkTest, TheJobsComeBackToThreeAtNoonAndAtMidnight) {
    EnterRoom();
    struct Case {
        int fromH, fromM, fromS;
        // 11 * 3600 + 3599 is 43199 seconds, one short of twelve hours: from 0:00:00 it reaches
        // 11:59:59, and from 12:00:00 it reaches 23:59:59, the last second of the same period.
        double later;  // seconds
        bool newHalfDay;
    };
    const Case cases[] = {
        {11, 59, 59, 1, true},        // noon
        {23, 59, 59, 1, true},        // midnight
        {0, 0, 0, 11 * 3600 + 3599, false},   // the whole morning is one period
        {12, 0, 0, 11 * 3600 + 3599, false},  // and so is the afternoon
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromH) + ":" + std::to_string(c.fromM));
        SetLocal(2026, 12, 22, c.fromH, c.fromM, c.fromS);
        Store().SetString(SaveKey::workResetDate, "");
        EXPECT_EQ(WorkGenerator::WorkCountNow(), 3);  // the first look in a period resets
        // Zero must survive the next look. This shows that the reset is tied to the period and not
        // to the count having run out.
        Store().SetInt(SaveKey::workCount, 0);
        EXPECT_EQ(WorkGenerator::WorkCountNow(), 0);
        clock.Advance(c.later);
        EXPECT_EQ(WorkGenerator::WorkCountNow(), c.newHalfDay ? 3 : 0);
    }
    // With none left no spot goes up; the next half-day puts three up again.
    SetLocal(2026, 12, 23, 9, 0, 0);
    Store().SetString(SaveKey::workResetDate, "");
    // Called for its effect: it uses up this morning's reset, so the zero written next is not
    // replaced by three when Generate looks at the count.
    WorkGenerator::WorkCountNow();
    Store().SetInt(SaveKey::workCount, 0);
    for (WorkHolder* h : Spots()) Host().engine().Destroy(&h->gameObject());
    Run(0.02);
    Generator().generated.clear();
    Generator().Generate();
    EXPECT_TRUE(Generator().generated.empty());
    // From 9:00 to 12:00 crosses noon. The count is not touched by hand, so the three spots come
    // from the reset inside Generate.
    SetLocal(2026, 12, 23, 12, 0, 0);
    Generator().Generate();
    EXPECT_EQ(Generator().generated.size(), 3u);
}

TEST_F(WorkTest, AJobPaysItsRewardUsesAJobAndTheSpotGoes) {
    EnterRoom();
    struct Case {
        Type point;
        Type job;
        // The button and the coin text show a tenth of this: 100 reads as "+ 10".
        int reward;     // coin units, -1: by the dish
        float seconds;  // how long it lasts
        const char* motion;
    };
    const Case cases[] = {
        {Type::Sleep, Type::Sleep, 100, 3, "Sleep"},
        {Type::Eat, Type::Eat, -1, 5, "PretendEat"},
        {Type::Scratch, Type::Scratch, 300, 5, "Scratch"},
        {Type::Massage, Type::Massage, 400, 5, "Knead"},
        {Type::Pound, Type::Pound, 400, 5, "Scratch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Work::TypeName(c.job));
        // Starting from 2 makes the expected 1 at the end show that exactly one job was used.
        Store().SetInt(SaveKey::workCount, 2);
        const int coins = Store().GetInt(SaveKey::coin, 0);
        WorkHolder& spot = SpotAt(c.point);
        ASSERT_EQ(spot.type, c.job);
        // Dishes pay by their index: 0 gives 100, 1 gives 200 and 2 gives 300.
        const int reward = c.reward >= 0 ? c.reward : 100 * (spot.dishIndex + 1);
        EXPECT_EQ(spot.rewardAmount, reward);
        GameObject* dish = spot.targetObj.Get();
        Btn().Show(spot);
        auto* button = FindShownWidget<Button>(Host().engine(), "workBtn");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Btn().rewardTxt->text, "+ " + std::to_string(reward / 10));
        ASSERT_TRUE(button->Click());
        EXPECT_TRUE(Manager().working);
        EXPECT_FALSE(Btn().Showing());
        // Accepting only hides the spot; it is destroyed when the job is over.
        EXPECT_FALSE(spot.gameObject().ActiveSelf());
        Run(0.8);  // past the fade into the motion
        auto* setter = Container()->player->GetComponent<CatSetter_Online>();
        EXPECT_EQ(setter->catAnim->anim->CurrentStateName(), c.motion);
        if (c.job == Type::Eat) {
            // The dish is at the pet's mouth.
            ASSERT_NE(dish, nullptr);
            EXPECT_LT(glm::length(dish->transform().Position() - setter->catBody->frontPoint->Position()), 1e-3f);
        }
        // With the 0.8 already run, this stops a tenth of a second before the end: 2.9 of 3
        // seconds for sleep, 4.9 of 5 for the others. The 0.2 below then carries it just past the
        // end.
        Run(c.seconds - 0.9);
        EXPECT_TRUE(Manager().working) << "not over before its time";
        // Empties the log, so a "Get" found afterwards must come from the moment the job finished.
        EventLog::Drain();
        Run(0.2);
        EXPECT_FALSE(Manager().working);
        EXPECT_EQ(Store().GetInt(SaveKey::coin, 0), coins + reward);
        EXPECT_EQ(Store().GetInt(SaveKey::workCount, 0), 1);
        EXPECT_EQ(Manager().workCoinTxt->text->text, "+ " + std::to_string(reward / 10));
        EXPECT_TRUE(Manager().workCoinTxt->gameObject().ActiveSelf());
        auto log = EventLog::Drain();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](auto& e) { return e.name == "Get"; }));
        Run(0.05);
        const std::vector<WorkHolder*> left = Spots();
        // Compares addresses only. The spot should be gone by now, so the reference must not be
        // read through.
        EXPECT_TRUE(std::none_of(left.begin(), left.end(), [&](WorkHolder* h) { return h == &spot; }));
        if (c.job == Type::Eat) {
            EXPECT_EQ(Manager().targetObj.Get(), nullptr) << "the dish is cleared away";
        }
        Run(2.1);
        EXPECT_FALSE(Manager().workCoinTxt->gameObject().ActiveSelf()) << "the coin text goes after two seconds";
        // The pet stands up when steered again.
        Input::Of(Host().engine()).SetScriptedStick(Stick::Move, {0, 1});
        Run(0.2);
        // The stick is released and the pet given time to stop, because a moving pet cannot take
        // the next case's job.
        Input::Of(Host().engine()).SetScriptedStick(Stick::Move, {0, 0});
        Run(0.3);
    }
}

TEST_F(WorkTest, TheLastJobLeavesNoneAndTheThirdDishPaysThirty) {
    EnterRoom();
    // Dishes are drawn at random: put spots up until the third one comes.
    WorkHolder* spot = nullptr;
    for (int i = 0; i < 60 && !spot; ++i) {
        WorkHolder& h = SpotAt(Type::Eat);
        if (h.dishIndex == 2)
            spot = &h;
        else {
            // The dish is an object of its own, so it is removed together with the rejected spot;
            // otherwise each try would leave one in the room.
            Host().engine().Destroy(h.targetObj.Get());
            Host().engine().Destroy(&h.gameObject());
        }
    }
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->rewardAmount, 300);
    // The job is taken with none left, so finishing it would bring the count to -1 if it were
    // simply lowered.
    Store().SetInt(SaveKey::workCount, 0);
    const int coins = Store().GetInt(SaveKey::coin, 0);
    Btn().Show(*spot);
    Btn().OnClick();
    Run(5.2);
    EXPECT_EQ(Store().GetInt(SaveKey::coin, 0), coins + 300);
    EXPECT_EQ(Manager().workCoinTxt->text->text, "+ 30");
    // The default of -1 makes a missing key fail here instead of passing as zero.
    EXPECT_EQ(Store().GetInt(SaveKey::workCount, -1), 0) << "never below none";
}

TEST_F(WorkTest, PressingWhileThePetMovesDoesNothingAndTheButtonStays) {
    EnterRoom();
    WorkHolder& spot = SpotAt(Type::Sleep);
    Btn().Show(spot);
    Input::Of(Host().engine()).SetScriptedStick(Stick::Move, {0.6f, 0.0f});
    Run(0.1);
    // The refused press must leave button and spot as they were, since the same spot is accepted
    // below once the pet stands still.
    Btn().OnClick();
    EXPECT_FALSE(Manager().working);
    EXPECT_TRUE(Btn().Showing());
    EXPECT_TRUE(spot.gameObject().ActiveSelf());
    Input::Of(Host().engine()).SetScriptedStick(Stick::Move, {0.0f, 0.0f});
    Run(0.1);
    Btn().OnClick();
    EXPECT_TRUE(Manager().working);
    // Steering does not move a working pet.
    const glm::vec3 at = Avatar().Position();
    Input::Of(Host().engine()).SetScriptedStick(Stick::Move, {0.0f, 1.0f});
    Run(1.0);
    Input::Of(Host().engine()).SetScriptedStick(Stick::Move, {0.0f, 0.0f});
    // Only x and z are compared, so a change of height during the motion does not count as
    // walking.
    EXPECT_LT(glm::length(glm::vec2(Avatar().Position().x - at.x, Avatar().Position().z - at.z)), 1e-3f);
}

TEST_F(WorkTest, AMassagedVisitorHasThePetBesideItOnTheSideItCameFromFacingIt) {
    EnterRoom();
    GameObject* visitor = nullptr;
    for (WorkChara* c : Host().engine().FindObjectsOfType<WorkChara>())
        if (c->gameObject().Name() == "Visitor_Massage") visitor = &c->gameObject();
    ASSERT_NE(visitor, nullptr);
    const Transform& v = visitor->transform();
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        WorkHolder& spot = SpotAt(Type::Massage);
        // Fixes the target to the visitor being measured, so the distances below refer to the one
        // the pet works on.
        spot.targetObj = visitor;
        // Come from that side of the visitor.
        Container()->player->GetComponent<CatCtrl_Online>()->Warp(v.Position() + v.Right() * (0.5f * side) +
                                                                  v.Forward() * 0.3f);
        Run(0.1);
        Btn().Show(spot);
        Btn().OnClick();
        ASSERT_TRUE(Manager().working);
        // Read without running a frame after the click: the pet must be placed at once. It started
        // 0.5 to the side and 0.3 in front, so neither value below can be left over from the warp.
        const glm::vec3 rel = Avatar().Position() - v.Position();
        const float s = AvatarScale();
        // Multiplying by side folds both cases into one: on the left the dot product is negative,
        // and times -1 it gives the same positive distance, 0.22 of the avatar's scale.
        EXPECT_NEAR(glm::dot(rel, v.Right()) * side, s * 0.22f, 1e-3f) << "beside it, on its side";
        EXPECT_NEAR(glm::dot(rel, v.Forward()), -0.048f, 1e-3f) << "a little behind its middle";
        glm::vec3 toVisitor = v.Position() - Avatar().Position();
        toVisitor.y = 0;
        // Above 0.9 allows about 26 degrees off a straight look; height was removed first so that
        // it does not tilt the direction.
        EXPECT_GT(glm::dot(glm::normalize(toVisitor), Avatar().Forward()), 0.9f) << "facing it";
        // Lets the five second job end, so the pet is free to be warped to the other side.
        Run(5.2);
        EXPECT_FALSE(Manager().working);
        Input::Of(Host().engine()).SetScriptedStick(Stick::Move, {0, 0});
    }
}

TEST_F(WorkTest, AVisitorAnswersAnEmojiASecondLaterAndADogBarksBack) {
    EnterRoom();
    auto chara = [&](const char* name) -> WorkChara& {
        for (WorkChara* c : Host().engine().FindObjectsOfType<WorkChara>())
            if (c->gameObject().Name() == name) return *c;
        // Marks the test failed, then still returns some visitor, because the lambda has to return
        // a reference.
        ADD_FAILURE() << name;
        return *Host().engine().FindObjectOfType<WorkChara>();
    };
    WorkChara& person = chara("Visitor_Massage");
    UIinWorkChara& bubble = *person.uiInWorkChara;
    struct Case {
        int id;
        bool sameWord;  // else a picture
    };
    for (const Case c : {Case{2, true}, Case{5, true}, Case{4, false}, Case{7, false}}) {
        SCOPED_TRACE(c.id);
        person.PrePreShowEmoji(c.id);
        EXPECT_TRUE(bubble.showing);
        // Sent while the first answer is pending, it must be dropped: the check of shownId further
        // down would otherwise see this one's answer.
        person.PrePreShowEmoji(0);  // one answer at a time
        Run(0.9);
        EXPECT_FALSE(bubble.emojiWord->ActiveSelf() || bubble.emojiIcon->ActiveSelf()) << "not yet";
        Run(0.2);
        if (c.sameWord) {
            EXPECT_EQ(bubble.shownId, c.id);
            EXPECT_TRUE(bubble.emojiWord->ActiveSelf());
            EXPECT_EQ(bubble.wordTxt->text, UIinWorkChara::EmojiWord(c.id));
        } else {
            // Pictures are numbered after the words, so a picture's id runs from WORDS_COUNT up to
            // WORDS_COUNT + PictureCount() - 1.
            EXPECT_GE(bubble.shownId, UIinWorkChara::WORDS_COUNT);
            EXPECT_LT(bubble.shownId, UIinWorkChara::WORDS_COUNT + bubble.PictureCount());
            EXPECT_TRUE(bubble.emojiIcon->ActiveSelf());
        }
        Run(4.0);
        EXPECT_FALSE(bubble.showing);
        EXPECT_FALSE(bubble.emojiWord->ActiveSelf() || bubble.emojiIcon->ActiveSelf());
    }
    // "Let's play" reads in each language.
    EXPECT_EQ(UIinWorkChara::EmojiWord(2), "Let's play");

    WorkChara& dog = chara("Visitor_Dog");
    // Drops voices logged earlier, so the counts below cover just these two barks.
    EventLog::Drain();
    // Both are barked at, but a single voice is expected in the end: the person has to stay
    // silent.
    person.PreBark();
    dog.PreBark();
    Run(0.9);
    auto voices = [](const std::vector<LoggedEvent>& log) {
        return std::count_if(log.begin(), log.end(), [](auto& e) { return e.kind == "voice"; });
    };
    EXPECT_EQ(voices(EventLog::Drain()), 0) << "a second later";
    Run(0.2);
    EXPECT_EQ(voices(EventLog::Drain()), 1) << "the dog, and only the dog";
}

TEST_F(WorkTest, AnEmojiShownNextToAVisitorIsAnsweredAndOneFarAwayIsNot) {
    EnterRoom();
    WorkChara* person = nullptr;
    for (WorkChara* c : Host().engine().FindObjectsOfType<WorkChara>())
        if (c->gameObject().Name() == "Visitor_Pound") person = c;
    ASSERT_NE(person, nullptr);
    auto* me = Container()->player->GetComponent<CatSetter_Online>();
    auto* ctrl = Container()->player->GetComponent<CatCtrl_Online>();
    ctrl->Warp({0.0f, 0.005f, 0.0f});  // the middle of the room, far from everyone
    Run(0.1);
    me->PreShowEmoji(3);
    // No wait is needed: showing turns true as soon as an answer is accepted, a second before
    // anything is visible, so false here means the emoji was ignored.
    EXPECT_FALSE(person->uiInWorkChara->showing);
    const Transform& v = person->transform();
    // 0.3 in front of the visitor, close enough to be answered. The same emoji is sent as before,
    // so distance is the only thing that changed.
    ctrl->Warp(v.Position() + v.Forward() * 0.3f + glm::vec3(0, 0.005f, 0));
    Run(0.1);
    me->PreShowEmoji(3);
    EXPECT_TRUE(person->uiInWorkChara->showing);
    Run(1.1);
    EXPECT_EQ(person->uiInWorkChara->shownId, 3);
}

TEST_F(WorkTest, VisitorsComeInOneOfTheirLooksAndOpenUmbrellasInTheRain) {
    EnterRoom();
    int people = 0;
    for (WorkChara* c : Host().engine().FindObjectsOfType<WorkChara>()) {
        // Checked before people are singled out, because other visitors may carry an umbrella too;
        // some have none, hence the null test.
        EXPECT_FALSE(c->umbrella && c->umbrella->ActiveSelf()) << "fair weather";
        if (c->type != WorkChara::Type::Human) continue;
        ++people;
        const int shown = c->appearHuman->Shown();
        // Shown() is an index into figures, and 2 to 5 are the looks a visitor may take.
        EXPECT_GE(shown, 2);
        EXPECT_LE(shown, 5);
        ASSERT_NE(c->animCommon->anim, nullptr);
        EXPECT_EQ(&c->animCommon->anim->gameObject(), c->appearHuman->figures[static_cast<size_t>(shown)])
            << "the motions play on the body that shows";
    }
    // Without this the checks on people would pass in a room that had none.
    EXPECT_GE(people, 2);
    // The room is drawn with rain: the next start-up of the spots sees it.
    CustomPropMethods::SetStageParams({1}, {{0, 0}}, {0, 1}, {0, 1, 2});
    // The weather is not there at once after the call, so frames are stepped until it reads as
    // rain; Generate must come after that to open the umbrellas.
    ASSERT_TRUE(Until([] { return WorkChara::Weather() == 1; }));
    Generator().Generate();
    for (WorkChara* c : Host().engine().FindObjectsOfType<WorkChara>())
        if (c->umbrella) {
            EXPECT_TRUE(c->umbrella->ActiveSelf()) << c->gameObject().Name();
        }
}

}  // namespace
}  // namespace purr
