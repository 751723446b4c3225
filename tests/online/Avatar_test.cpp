// The online avatar in a real headless game, against a room service in the same process.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "online/AssetContainer_Online.h"
#include "online/CatSetter_Online.h"
#include "online/CustomPropMethods.h"
#include "online/DiceStep.h"
#include "online/NetView.h"
#include "online/OnlineService.h"
#include "online/RPCSender.h"
#include "pet/CatBody.h"
#include "platform/diag/EventLog.h"
#include "platform/net/NetClient.h"
#include "platform/render/LodGroup.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Stores.h"
#include "server/RoomServer.h"
#include "storage/SaveKey.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using namespace platform;

// A second player made of a bare client. Connecting leads by itself into a random room, and
// property updates are noted on the way. The client holds a pointer to this object as its
// listener, so an Other must stay at one address; the fixture keeps each in a unique_ptr for that.
struct Other : NetListener {
    NetClient client;
    bool ready = false, joined = false;
    std::vector<std::pair<int, NetTable>> props;
    explicit Other(NetSettings s) : client(std::move(s)) { client.SetListener(this); }
    void OnConnectedToMaster() override {
        ready = true;
        // No handler for a failed join is needed: SetUp waits for the game's own avatar first, so
        // a room is there to be found.
        client.JoinRandomRoom();
    }
    void OnJoinedRoom() override { joined = true; }
    // Stored in order of arrival as actor number and table, so the last entry is the newest
    // update.
    void OnPlayerPropertiesUpdate(const NetPlayer& p, const NetTable& t) override { props.emplace_back(p.actor, t); }
};

// Game, room service and other players all advance from one loop: each Host().Step() ends in the
// afterFrame hook, which polls the service and then the other clients. Nothing travels between
// them while a test does not step frames, so tests wait with Until or Settle.
class AvatarTest : public testing::GameFixture {
protected:
    void SetUp() override {
        server::RoomServerSettings s;
        // Port 0 lets the system pick a free port, which is why the address is put together only
        // after Start, from Port().
        s.port = 0;
        s.log = false;
        server = std::make_unique<server::RoomServer>(s);
        ASSERT_TRUE(server->Start());
        address = "127.0.0.1:" + std::to_string(server->Port());
        // Set before the game starts, so that whichever region its client picks leads to the
        // service of this test.
        OnlineService::SetEveryRegion(address);
        StartGame();
        Run(2);  // boot makes the player's id and every default
        // The list is read anew on each frame, so players added later are served without touching
        // the hook. Poll(0) does not wait, which keeps the frames going.
        Host().afterFrame = [this] {
            server->Poll(0);
            for (auto& o : others) o->client.Service();
        };
        // Written after the boot has stored its defaults, which could otherwise replace these
        // values, and before the scene that uses them is loaded.
        Store().SetInt(SaveKey::lastCatIndex, 0);
        Store().SetInt(SaveKey::showedControls, 1);
        Store().Save("C0.kv3", "Exp", 1800 * 3);  // a grown pet: level 5 size
        Host().engine().Scenes().LoadScene("Online");
        ASSERT_TRUE(Until([&] { return Mine() != nullptr; })) << "the avatar never came";
    }
    // OnlineService keeps its client and its addresses outside the fixture, so both are put back
    // here for the next test. The other clients go first, while the service still exists.
    void TearDown() override {
        others.clear();
        OnlineService::ResetClient();
        OnlineService::SetEveryRegion(OnlineService::kLocalService);
    }

    // Frames, with the wall clock let through so that the service has time to answer.
    bool Until(const std::function<bool()>& done, int ms = 4000) {
        // The limit is wall clock time, not game time. The condition is looked at after a step, so
        // at least one frame runs before it can succeed; running out of time gives false.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            Host().Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // The condition never holds, so the whole time passes. This is for letting things calm down,
    // or for showing that something does not happen.
    void Settle(int ms = 200) { Until([] { return false; }, ms); }

    // Null until the scene has its container and the container its player, so it can be polled
    // while the room is still loading.
    CatSetter_Online* Mine() {
        auto* c = Host().engine().FindObjectOfType<AssetContainer_Online>();
        return c && c->player ? c->player->GetComponent<CatSetter_Online>() : nullptr;
    }
    Other& AddOther() {
        NetSettings s;
        s.regions["jp"] = address;
        others.push_back(std::make_unique<Other>(s));
        Other& o = *others.back();
        // The running number ends the id, so the first two players end in 1 and 2 and the service
        // can tell them apart.
        o.client.SetUserId("0000000000000000000000000000000" + std::to_string(others.size()), "secret-of-someone-else");
        o.client.SetNickName("other" + std::to_string(others.size()));
        o.client.Connect();
        // EXPECT and not ASSERT, because gtest's fatal checks can only stand in functions that
        // return void.
        EXPECT_TRUE(Until([&] { return o.joined; }));
        return o;
    }

    std::unique_ptr<server::RoomServer> server;
    std::string address;
    std::vector<std::unique_ptr<Other>> others;
};

TEST_F(AvatarTest, BigTwiceGoesBackToTheLevelsSizeAndSmallIsAQuarter) {
    CatSetter_Online& me = *Mine();
    const float own = me.originalSize;
    EXPECT_FLOAT_EQ(me.transform().LocalScale().x, own);
    me.PreChangeSize("BIG");
    EXPECT_FLOAT_EQ(me.transform().LocalScale().x, 3.0f);  // "All" runs here at once
    // The second BIG ends at the size noted before the first one, not at 1 and not at 3 again.
    me.PreChangeSize("BIG");
    EXPECT_FLOAT_EQ(me.transform().LocalScale().x, own);
    me.PreChangeSize("SMALL");
    EXPECT_FLOAT_EQ(me.transform().LocalScale().x, 0.25f);
}

TEST_F(AvatarTest, TheOwnPetJustAheadOfTheCameraIsDrawnAtItsFinest) {
    CatSetter_Online& me = *Mine();
    Settle(300);
    auto* lod = me.gameObject().GetComponentInChildren<LodGroup>();
    ASSERT_NE(lod, nullptr);
    // Checked on 20 frames in a row, so a level that flickers fails as well as one that is wrong
    // throughout.
    for (int frame = 0; frame < 20; ++frame) {
        Host().Step();
        ASSERT_EQ(lod->Level(), 0) << "frame " << frame << ", share " << lod->ScreenShare();
    }
}

TEST_F(AvatarTest, PaintBlocksTheHairChangeUntilWashedAndWaterOnAClearCoatOnlySounds) {
    CatSetter_Online& me = *Mine();
    // Empties the log, so that the sound found below can only come from this wash.
    EventLog::Drain();
    me.PrePaint(0);  // water, nothing to wash
    auto effects = EventLog::Drain();
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [](auto& e) { return e.name == "PaintWater"; }));
    EXPECT_FALSE(me.painted);

    // 0 is water and 1 a paint. While painted, the hair change is refused and leaves hairChanged
    // as it was; washing opens it again, and from then on it works as a switch.
    me.PrePaint(1);
    EXPECT_TRUE(me.painted);
    me.PreChangeHair();
    EXPECT_FALSE(me.hairChanged) << "no hair change while painted";
    me.PrePaint(0);
    EXPECT_FALSE(me.painted);
    me.PreChangeHair();
    EXPECT_TRUE(me.hairChanged);
    me.PreChangeHair();
    EXPECT_FALSE(me.hairChanged);  // back to one's own
}

TEST_F(AvatarTest, TheFoodBowlHidesTheBodyAndShrinksTheColliderAndInvisibilityWaits) {
    CatSetter_Online& me = *Mine();
    me.PreChangeFood();
    ASSERT_NE(me.kariBowl, nullptr);
    EXPECT_FALSE(me.BodyVisible());
    EXPECT_FALSE(me.catBody->spine->ActiveSelf());
    EXPECT_FALSE(me.catBody->blobShadow->ActiveSelf());
    EXPECT_FLOAT_EQ(me.GetComponent<CharacterController>()->Radius(), 0.01f);
    // The later check that the body shows again after the bowl also proves that this call was
    // dropped and not kept for later.
    me.PreSwitchSmr();  // nothing while in the bowl
    EXPECT_FALSE(me.BodyVisible());
    // The same call leads out of the bowl: it clears kariBowl and restores both body and collider.
    me.PreChangeFood();
    EXPECT_EQ(me.kariBowl, nullptr);
    EXPECT_TRUE(me.BodyVisible());
    EXPECT_FLOAT_EQ(me.GetComponent<CharacterController>()->Radius(), CatSetter_Online::kBaseRadius);
}

TEST_F(AvatarTest, FallingIntoTheSafetyNetPutsTheAvatarBackInTheMiddle) {
    CatSetter_Online& me = *Mine();
    GameObject* net = Host().engine().Find("FallCatch");
    ASSERT_NE(net, nullptr);
    me.transform().SetPosition({1.0f, -2.9f, 1.0f});
    // The contact is reported by hand, so the test does not depend on a real fall or on physics
    // timing.
    me.GetComponent<CatCollisionOnline>()->Touch(*net);
    EXPECT_EQ(me.transform().Position(), glm::vec3(0.0f, 0.005f, 0.0f));
}

TEST_F(AvatarTest, AHeartCountsOnlyForThePlayerItIsFor) {
    Other& b = AddOther();
    Other& c = AddOther();
    // Actor numbers follow the order of joining: the game is 1, b is 2 and c is 3. The literal
    // numbers below rest on this.
    ASSERT_EQ(OnlineService::Client().LocalActor(), 1);
    b.client.Spawn(RPCSender::kTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(Until([&] {
        for (auto& [v, s] : b.client.Spawns())
            if (s.owner == 2 && s.path == RPCSender::kTemplate) return true;
        return false;
    }));
    int bSender = 0;
    // An RPC is addressed to a view, so the number of b's own sender is picked out of all spawned
    // objects.
    for (auto& [v, s] : b.client.Spawns())
        if (s.owner == 2 && s.path == RPCSender::kTemplate) bSender = v;
    // Our side must know that view as well before b calls through it, or the call would find no
    // object here.
    ASSERT_TRUE(Until([&] {
        auto* sp = Host().engine().FindObjectOfType<OnlineSpawner>();
        return sp && sp->views.count(bSender);
    }));
    const int before = Store().GetInt(SaveKey::heart, 0);
    // The call reaches us although it is meant for another, since the target is all others; the
    // argument alone names the receiver. Settle gives a wrong count time to show.
    b.client.Rpc(bSender, "AddHeart", NetRpcTarget::Others, {NetValue(3)});  // for player 3, not us
    Settle(300);
    EXPECT_EQ(Store().GetInt(SaveKey::heart, 0), before);
    // Cleared so that the next update c receives can only stem from the heart that follows.
    c.props.clear();
    b.client.Rpc(bSender, "AddHeart", NetRpcTarget::Others, {NetValue(1)});
    ASSERT_TRUE(Until([&] { return Store().GetInt(SaveKey::heart, 0) == before + 1; }));
    // Everyone learns the new count from our "H".
    ASSERT_TRUE(Until([&] { return !c.props.empty(); }));
    EXPECT_EQ(c.props.back().first, 1);
    EXPECT_EQ(NetGet<std::int32_t>(c.props.back().second, "H"), before + 1);
}

TEST_F(AvatarTest, TwoRollsAtOnceTheFirstToArriveRollsAndTheSecondIsRefused) {
    auto* container = Host().engine().FindObjectOfType<AssetContainer_Online>();
    auto& dice = Host().engine().CreateGameObject("DiceStep").AddComponent<DiceStep>();
    // The test supplies its own dice and hands it to the room, so it can watch the result and the
    // refusals directly.
    container->diceStep = &dice;
    Other& b = AddOther();
    b.client.Spawn(RPCSender::kTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0));
    int bSender = 0;
    ASSERT_TRUE(Until([&] {
        for (auto& [v, s] : b.client.Spawns())
            if (s.owner == 2 && s.path == RPCSender::kTemplate) bSender = v;
        auto* sp = Host().engine().FindObjectOfType<OnlineSpawner>();
        return bSender && sp && sp->views.count(bSender) && container->rpcSender;
    }));
    // Both step on it in the same moment: ours runs here at once, the other's arrives mid-roll.
    container->rpcSender->PreSteppdeDiceStep();
    ASSERT_TRUE(dice.Rolling());
    const int ours = dice.result;
    // The other's number must differ from ours, or an accepted second roll would go unnoticed. If
    // ours is 77 it sends 78, otherwise 77.
    b.client.Rpc(bSender, "StartRoll", NetRpcTarget::All, {NetValue(ours == 77 ? 78 : 77)});
    ASSERT_TRUE(Until([&] { return dice.refusedRolls == 1; }));
    ASSERT_TRUE(dice.Rolling());
    EXPECT_EQ(dice.result, ours);
    // A step while rolling sends nothing more.
    container->rpcSender->PreSteppdeDiceStep();
    EXPECT_EQ(dice.result, ours);
    // By 3.1 seconds of game time the roll is over, and the result is still the one that came
    // first.
    Run(3.1);
    EXPECT_FALSE(dice.Rolling());
    EXPECT_EQ(dice.result, ours);
}

TEST_F(AvatarTest, ALateJoinerSeesTheAvatarAndItsOwnersLooks) {
    Other& b = AddOther();
    bool seen = false;
    ASSERT_TRUE(Until([&] {
        // rfind with position 0 can match only at the start, so this asks whether the path begins
        // with the body prefix, whatever shape follows.
        for (auto& [v, s] : b.client.Spawns())
            if (s.owner == 1 && s.path.rfind(CatSetter_Online::kBodyPrefix, 0) == 0) seen = true;
        return seen;
    }));
    const NetPlayer* owner = b.client.Player(1);
    ASSERT_NE(owner, nullptr);
    // The experience of 1800 * 3 = 5400 saved in SetUp arrives at the other player as level 5.
    EXPECT_EQ(CustomPropMethods::GetIntParams(owner->props)[CustomPropMethods::LEVEL], 5);
}

}  // namespace
}  // namespace purr
