// The online room's stage: the draw and its build on every client, and the toys that stand on it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "content/online/OnlineRoom.h"
#include "online/ActAura_Online.h"
#include "online/AssetContainer_Online.h"
#include "online/CatSetter_Online.h"
#include "online/CustomPropMethods.h"
#include "online/DiceStep.h"
#include "online/OnlineService.h"
#include "online/Penki.h"
#include "online/SkyOnline.h"
#include "online/SoundBlock.h"
#include "online/StageGenerator_Online.h"
#include "online/StageGimmicks.h"
#include "online/TeleportOnline.h"
#include "platform/diag/EventLog.h"
#include "platform/net/NetClient.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/Resources.h"
#include "server/RoomServer.h"
#include "storage/SaveKey.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using namespace platform;

// Returns the names of the "effect" events logged since the last drain, in order. Draining empties
// the log, events of other kinds included, so a second call straight after returns nothing unless
// a new sound came in between.
std::vector<std::string> Effects() {
    std::vector<std::string> out;
    for (auto& e : EventLog::Drain())
        if (e.kind == "effect") out.push_back(e.name);
    return out;
}

// The toys alone, in a booted game.
class StageToyTest : public testing::GameFixture {
protected:
    void SetUp() override {
        StartGame();
        Run(1);
        online_stage::RegisterOnlineStageTemplates();
    }
    // Puts an unrotated copy of the prefab at the given point (the quaternion is w first, so 1, 0,
    // 0, 0 is no rotation), then runs 0.05 s so that its components have had time to start before
    // a test reads them.
    GameObject& Spawn(const std::string& path, glm::vec3 at = glm::vec3(0.0f)) {
        auto prefab = Resources::Load<Prefab>(path);
        EXPECT_TRUE(prefab) << path;
        GameObject& o = Host().engine().Instantiate(*prefab, at, glm::quat(1, 0, 0, 0));
        Run(0.05);
        return o;
    }
};

// Alternates between the two blocks, since only a change of block moves the tone, and checks tone,
// sound and colour after it. One step must give exactly one sound.
TEST_F(StageToyTest, SoundBlocksWalkUpToTheTopToneThenDownAndTheSameBlockTwicePlaysNothing) {
    GameObject& blocks = Spawn("Online/SlotObjs_C/SoundBlock");
    auto& holder = *blocks.GetComponent<SoundBlockHolder>();
    auto& tone = *blocks.GetComponent<SoundBlockTone>();
    // Sounds from booting and spawning are thrown away here, or the first step would count more
    // than one.
    EventLog::Drain();
    using T = SoundBlockHolder::Type;
    // The walk turns at 7 and at 0 without playing the end tone twice: 6, 7, 6 and 1, 0, 1. The 17
    // steps cover one full way up, one down and the start of the next climb.
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2};
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        ASSERT_TRUE(holder.Collide(i % 2 ? T::Right : T::Left)) << i;
        EXPECT_EQ(holder.tone, expected[i]) << "step " << i;
        EXPECT_EQ(tone.lastTone, expected[i]);
        const auto played = Effects();
        ASSERT_EQ(played.size(), 1u) << i;
        EXPECT_EQ(played[0], "SoundBlockTone" + std::to_string(expected[i]));
    }
    // The block stepped on last, again: no tone, no change.
    const T last = holder.type;
    // The last step was i = 16, an even one, so the block repeated here is the left one. That is
    // also why the left block carries the stepped colour below.
    EXPECT_FALSE(holder.Collide(last));
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(holder.tone, 2);
    // The lit block is the one stepped on; the other is white.
    EXPECT_EQ(holder.mr_left->material->color, holder.steppedColor);
    EXPECT_EQ(holder.mr_right->material->color, (Color{1, 1, 1, 1}));
}

// Plays eight rolls one after another on the same step. A result of 90 or more adds the high sound
// to the normal one, one below 10 plays only the low sound, and the rest play only the normal one;
// 89/90 and 9/10 pin both borders.
TEST_F(StageToyTest, AFinishedRollSoundsByItsNumber) {
    GameObject& step = Spawn("Online/SlotObjs_C/DiceStep");
    auto& dice = *step.GetComponent<DiceStep>();
    const struct {
        int roll;
        std::vector<std::string> sounds;
    } cases[] = {{95, {"DiceResultNomal", "DiceResultHigh"}}, {90, {"DiceResultNomal", "DiceResultHigh"}},
                 {89, {"DiceResultNomal"}}, {5, {"DiceResultLow"}}, {9, {"DiceResultLow"}},
                 {10, {"DiceResultNomal"}}, {0, {"DiceResultLow"}}, {99, {"DiceResultNomal", "DiceResultHigh"}}};
    for (const auto& c : cases) {
        EventLog::Drain();
        ASSERT_TRUE(dice.StartRoll(c.roll));
        // Reading the sounds also empties the log, so the start sound can't turn up again among
        // the results checked later.
        EXPECT_EQ(Effects(), std::vector<std::string>{"DiceRoll"});
        EXPECT_EQ(dice.mr_step->material, dice.mat_rolling);
        Run(1.0);
        // One second in, the first roll is still going. The refused call must leave no sound and
        // must not replace the number, which is compared with c.roll at the end.
        EXPECT_FALSE(dice.StartRoll(50)) << "a second roll during the first is refused";
        EXPECT_TRUE(Effects().empty());
        // Together with the second above this makes 3.1 s since the start, by which time the roll
        // must be over.
        Run(2.1);
        ASSERT_FALSE(dice.Rolling());
        EXPECT_EQ(Effects(), c.sounds) << c.roll;
        EXPECT_EQ(dice.resultTxt->text, std::to_string(c.roll));
        // The step gets its own material back, so the next case starts from the same state as the
        // first.
        EXPECT_EQ(dice.mr_step->material, dice.mat_stepOriginal);
    }
}

TEST_F(StageToyTest, TeleportsNeverLandTwiceInARowOnOnePointAndNeedTheTrick) {
    auto& tp = Host().engine().CreateGameObject("TeleportOnline").AddComponent<TeleportOnline>();
    for (int i = 0; i < 4; ++i) {
        GameObject& p = Host().engine().CreateGameObject("Telepos");
        p.SetTag(TeleportOnline::kTag);
        // The points stand at x = 0, 3, 6 and 9, so x alone tells which one was reached.
        p.transform().SetPosition({static_cast<float>(i) * 3.0f, 0.005f, 1.0f});
    }
    Run(0.05);
    tp.SetTeleposes();
    EXPECT_TRUE(tp.teleposes.empty()) << "a pet without the teleport trick has no points";

    // Nothing but the saved actions changes between the two SetTeleposes calls. The points are
    // gathered when it is called, so it has to run again after the save.
    Store().Save("C0.kv3", "GotActions", std::vector<std::int32_t>{2, 9});
    tp.SetTeleposes();
    ASSERT_EQ(tp.teleposes.size(), 4u);
    std::set<float> reached;
    glm::vec3 last = tp.GetRandomPosExceptPrevious();
    // Compares each point with the one just before it, so going back to an earlier point is fine
    // after one other. The set then shows that the rule doesn't shut out any of the four.
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 next = tp.GetRandomPosExceptPrevious();
        ASSERT_NE(next, last) << "teleport " << i;
        reached.insert(next.x);
        last = next;
    }
    EXPECT_EQ(reached.size(), 4u);
    // A preset target overrides the no-repeat rule: index 2 stands at x = 2 * 3 = 6 and comes back
    // twice in a row, so using it doesn't clear it.
    tp.tempTarget = 2;
    EXPECT_EQ(tp.GetRandomPosExceptPrevious().x, 6.0f);
    EXPECT_EQ(tp.GetRandomPosExceptPrevious().x, 6.0f);
}

TEST_F(StageToyTest, TheYellowPotStaysOnlyWhenTheTrampolineTookOneOfTheFirstTwoSlots) {
    // The position is static and is set before the pots are spawned, as they decide by it once
    // they run. -1, which stands for no trampoline, keeps the yellow pot just as 0 and 1 do; 2 and
    // 9 remove it.
    for (int pos : {-1, 0, 1, 2, 9}) {
        StageGenerator_Online::TRANPOLINE_POS = pos;
        GameObject& pots = Spawn("Online/SlotObjs_C/PenkiB");
        Run(0.05);
        int yellow = 0;
        // The search covers the whole engine, so only pots under the copy spawned in this round
        // are counted.
        for (Penki* p : Host().engine().FindObjectsOfType<Penki>())
            if (p->type == Penki::Type::Yellow && p->transform().IsChildOf(pots.transform())) ++yellow;
        EXPECT_EQ(yellow, pos > 1 ? 0 : 1) << pos;
        Host().engine().Destroy(&pots);
        Run(0.05);
    }
}

TEST_F(StageToyTest, TheToiletLidOpensForAPetAndStaysOpen) {
    GameObject& toilet = Spawn("Online/SlotObjs_C/Human");
    auto& t = *toilet.GetComponent<ToiletHuman>();
    // With no pet near, a second must pass without the lid moving: it rests at over 80 degrees and
    // ends below 1 when open.
    Run(1.0);
    EXPECT_EQ(t.lidState, ToiletHuman::LidState::BeforeOpen);
    EXPECT_GT(t.lid->LocalEulerAngles().x, 80.0f);
    // A pet's body walks up to it.
    GameObject& pet = Host().engine().CreateGameObject("CatBodyCol");
    pet.SetTag("CatBody");
    auto& box = pet.AddComponent<BoxCollider>();
    box.SetSize({0.2f, 0.2f, 0.3f});
    box.SetTrigger(true);
    // The body first waits five units away and is then moved close, so the lid reacts to an
    // arrival. After 0.1 s it must still be on its way, and the 4 s that follow are enough to
    // finish.
    pet.transform().SetPosition({5.0f, 0.1f, 0.0f});
    Run(0.2);
    pet.transform().SetPosition({0.9f, 0.1f, 0.9f});
    Run(0.1);
    EXPECT_EQ(t.lidState, ToiletHuman::LidState::Opening);
    Run(4.0);
    EXPECT_EQ(t.lidState, ToiletHuman::LidState::Opened);
    EXPECT_LT(t.lid->LocalEulerAngles().x, 1.0f);
}

TEST_F(StageToyTest, AKickedBallFliesAwayFromThePetAndWaitsASecondBeforeTheNext) {
    GameObject& ball = Spawn("Online/SlotObjs_C/BigBall", {2.0f, 0.0f, 0.0f});
    auto& b = *ball.GetComponent<BallOnline>();
    Run(0.5);
    GameObject& pet = Host().engine().CreateGameObject("Pet");
    pet.transform().SetPosition({1.0f, 0.0f, 0.0f});
    // Only the change in velocity is compared, so whatever the ball was doing after its spawn
    // doesn't count as part of the kick.
    const glm::vec3 before = b.rb->Velocity();
    b.Blown(pet.transform());
    EXPECT_TRUE(b.waiting);
    // One frame lets the kick reach the velocity. Gravity of about 9.8 takes 9.8 / 60, roughly
    // 0.16, off y in that time, which is why y may be as low as -0.2 below. Pet and ball share the
    // same z, so no sideways push is expected.
    Run(1.0 / 60);
    const glm::vec3 kick = b.rb->Velocity() - before;
    EXPECT_GT(kick.x, 0.05f) << "away from the pet";
    EXPECT_GT(kick.y, -0.2f) << "not into the ground (gravity aside)";
    EXPECT_NEAR(kick.z, 0.0f, 0.05f);
    b.Blown(pet.transform());  // ignored while waiting
    Run(1.0);
    EXPECT_FALSE(b.waiting);
}

// Samples the height at every frame for ten seconds. Both limits have to be reached and neither
// passed; the 0.02 allows for a turn that falls between two frames.
TEST_F(StageToyTest, AJumpRingRidesBetweenItsLimits) {
    GameObject& rings = Spawn("Online/SlotObjs_C/JumpRing");
    auto& ring = *rings.GetComponentInChildren<JumpRing>();
    const float start = ring.height_original;
    float lo = start, hi = start;
    for (int i = 0; i < 600; ++i) {
        Run(1.0 / 60);
        lo = std::min(lo, ring.transform().Position().y);
        hi = std::max(hi, ring.transform().Position().y);
    }
    EXPECT_NEAR(hi, start + ring.range, 0.02f);
    EXPECT_NEAR(lo, start - ring.range, 0.02f);
}

// Follows both cars for 30 s of game time, noting the order of their targets and checking at every
// frame that they stay at ground height.
TEST_F(StageToyTest, CarsDriveTheirLoopRoundOnTheGround) {
    GameObject& track = Spawn("Online/SlotObjs_R/LargeCars");
    std::vector<MovingCar_Online*> cars;
    for (MovingCar_Online* c : Host().engine().FindObjectsOfType<MovingCar_Online>())
        if (c->transform().IsChildOf(track.transform())) cars.push_back(c);
    ASSERT_EQ(cars.size(), 2u);
    std::vector<std::vector<int>> order(2);
    for (int i = 0; i < 60 * 30; ++i) {
        Run(1.0 / 60);
        for (int k = 0; k < 2; ++k) {
            const int t = cars[static_cast<size_t>(k)]->currentTargetIndex;
            // A target is noted only when it changes, so frames showing 0, 0, 1, 1, 2 are kept as
            // 0, 1, 2.
            if (order[static_cast<size_t>(k)].empty() || order[static_cast<size_t>(k)].back() != t)
                order[static_cast<size_t>(k)].push_back(t);
            ASSERT_NEAR(cars[static_cast<size_t>(k)]->transform().Position().y, 0.0f, 1e-4f);
        }
    }
    for (const auto& o : order) {
        // Six entries mean at least five changes of target, more than one lap of the four points.
        // The modulo lets 3 be followed by 0.
        ASSERT_GE(o.size(), 6u) << "a car that stopped";
        for (std::size_t i = 1; i < o.size(); ++i) EXPECT_EQ(o[i], (o[i - 1] + 1) % 4) << "out of its loop";
    }
}

TEST_F(StageToyTest, EveryDrawHasOneTrampolineAndNineDistinctObjectsOnDistinctSlots) {
    std::set<int> seen;
    for (int draw = 0; draw < 300; ++draw) {
        // The circle draw maps object to slot, with -1 for the trampoline. Map keys can't repeat,
        // so ten entries already mean ten different objects; the slots are values and could
        // repeat, hence the set below.
        const NetIntDict c = StageGenerator_Online::MakeSlotData_Circle(online_stage::kCircleSlots);
        ASSERT_EQ(c.size(), 10u);
        ASSERT_EQ(c.count(StageGenerator_Online::TRAMPOLINE), 1u);
        std::set<int> slots;
        for (const auto& [obj, slot] : c) {
            EXPECT_TRUE(obj == -1 || (obj >= 0 && obj < 20)) << obj;
            EXPECT_TRUE(slot >= 0 && slot < online_stage::kCircleSlots) << slot;
            slots.insert(slot);
            seen.insert(obj);
        }
        EXPECT_EQ(slots.size(), 10u) << "two objects on one slot";
        // The other two rows work the other way round: the index is the slot and the value is the
        // object. With as many names as slots, a row without repeats uses each name once.
        for (auto [slots_, names] : {std::pair{3, 3}, std::pair{5, 5}}) {
            const NetIntArray row = StageGenerator_Online::MakeSlotData(slots_, names);
            EXPECT_EQ(std::set<int>(row.begin(), row.end()).size(), static_cast<size_t>(slots_));
        }
    }
    // 20 objects plus the trampoline. With nine of 20 in a draw, an object missing from 300 even
    // draws is practically impossible, so a gap here points to the draw itself.
    EXPECT_EQ(seen.size(), 21u) << "every object (and the trampoline) comes up in some room";
}


TEST_F(StageToyTest, EveryDoorAndStairLeadsToAFreeSpotWithAFloorUnderIt) {
    int auras = 0;
    for (const char* path : {"Online/SlotObjs_B/House", "Online/SlotObjs_B/Cottage", "Online/SlotObjs_B/BarnL",
                             "Online/SlotObjs_R/WaterTower", "Online/SlotObjs_R/Shed"}) {
        // Spawned away from the origin, so a destination that didn't move along with its building
        // would be found out.
        GameObject& o = Spawn(path, {40.0f, 0.0f, 40.0f});
        Run(0.1);
        int here = 0;
        for (ActAura_Online* a : Host().engine().FindObjectsOfType<ActAura_Online>()) {
            if (!a->transform().IsChildOf(o.transform())) continue;
            ++here;
            ASSERT_NE(a->destination, nullptr) << path;
            EXPECT_TRUE(a->gameObject().CompareTag("ActAura"));
            // The sphere below has its centre 0.14 above the landing point and a radius of 0.1, so
            // it spans 0.04 to 0.24 and doesn't touch the floor itself. Triggers are ignored, as
            // they don't block a pet.
            const glm::vec3 to = a->destination->Position();
            // Room for a grown pet where it lands.
            for (Collider* c : Physics::OverlapSphere(to + glm::vec3(0, 0.14f, 0), 0.1f, kAllLayers, QueryTriggers::Ignore))
                ADD_FAILURE() << path << ": " << a->gameObject().Name() << " lands in " << c->gameObject().Name();
            // Above the ground, something to stand on just under it.
            if (to.y > 0.1f) {
                // The ray starts 0.3 above the landing point and is 0.45 long, so a floor counts
                // down to 0.15 below it. Landings at 0.1 or lower are taken to be on the ground
                // and skip this.
                RaycastHit hit;
                EXPECT_TRUE(Physics::Raycast(to + glm::vec3(0, 0.3f, 0), {0, -1, 0}, hit, 0.45f, kDefaultRaycastLayers,
                                             QueryTriggers::Ignore))
                    << path << ": " << a->gameObject().Name() << " leads into the air";
            }
        }
        EXPECT_GE(here, 2) << path << " has a way in and a way back";
        auras += here;
        // The next building goes to the same spot, so this one has to be gone before the overlap
        // and ray checks run again.
        Host().engine().Destroy(&o);
        Run(0.1);
    }
    // The sum catches an aura lost from a building that still has two left.
    EXPECT_EQ(auras, 14);
}

// The stage in a room of a service in the same process.
struct RawPlayer : NetListener {
    NetClient client;
    bool joined = false;
    // The client is handed a pointer to this object, so a RawPlayer must stay at one address; the
    // fixture therefore holds its players through unique_ptr.
    explicit RawPlayer(NetSettings s) : client(std::move(s)) { client.SetListener(this); }
    void OnConnectedToMaster() override { client.JoinRandomRoom(); }
    // With no room to join, the player opens one. The first raw player on a fresh server thus
    // becomes the master, and a game that enters afterwards joins its room.
    void OnJoinRandomFailed(int, const std::string&) override { client.CreateRoom(NetRoomOptions{}); }
    void OnJoinedRoom() override { joined = true; }
};

// Runs a real room server, the game and any extra players on one thread. The server and the
// players advance only from the hook after a frame, so a test has to keep stepping frames through
// Until or Settle for messages to travel.
class StageNetTest : public testing::GameFixture {
protected:
    void SetUp() override {
        server::RoomServerSettings s;
        // Port 0 lets the system pick a free port, so the address can be put together only after
        // Start.
        s.port = 0;
        s.log = false;
        server = std::make_unique<server::RoomServer>(s);
        ASSERT_TRUE(server->Start());
        address = "127.0.0.1:" + std::to_string(server->Port());
        // Set before the game starts, so that its client finds this server whichever region it
        // picks.
        OnlineService::SetEveryRegion(address);
        StartGame();
        Run(2);
        Host().afterFrame = [this] {
            server->Poll(0);
            for (auto& o : others) o->client.Service();
        };
        Store().SetInt(SaveKey::lastCatIndex, 0);
        Store().SetInt(SaveKey::showedControls, 1);
    }
    void TearDown() override {
        // The players and the game's client go first, while the server, a member of the fixture,
        // still exists. The region address is static and would otherwise carry over into the next
        // test.
        others.clear();
        OnlineService::ResetClient();
        OnlineService::SetEveryRegion(OnlineService::kLocalService);
    }
    // The condition never holds, so this steps frames for the whole time given.
    void Settle(int ms = 300) { Until([] { return false; }, ms); }
    // Steps frames until the condition holds or the time runs out, and returns false in the second
    // case. The limit is wall-clock time because the network needs real time, while Step moves
    // game time on at its own pace.
    bool Until(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            Host().Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    RawPlayer& AddRaw() {
        NetSettings s;
        for (const char* r : {"us", "sa", "eu", "tr", "ru", "asia", "jp"}) s.regions[r] = address;
        // The player must be in the list before it connects: the frame hook services only the
        // clients in it, and the wait below would otherwise time out. The list's size then gives
        // each player an id and nickname of its own.
        others.push_back(std::make_unique<RawPlayer>(s));
        RawPlayer& o = *others.back();
        o.client.SetUserId("0000000000000000000000000000000" + std::to_string(others.size()), "secret-of-raw-player-" + std::to_string(others.size()));
        o.client.SetNickName("raw" + std::to_string(others.size()));
        o.client.SetRegion("jp");
        o.client.Connect();
        EXPECT_TRUE(Until([&] { return o.joined; }));
        return o;
    }
    // Returns as soon as the generator exists, which may be before the stage is built. Tests can
    // still change its waiting time at that point and wait for built themselves.
    void EnterRoom() {
        Host().engine().Scenes().LoadScene("Online");
        ASSERT_TRUE(Until([&] { return Generator() != nullptr; }));
    }
    StageGenerator_Online* Generator() { return Host().engine().FindObjectOfType<StageGenerator_Online>(); }
    // Keys are the slot type's letter and the slot number, such as "C3". The letters are picked by
    // the enum's value, so kinds has to keep the enum's order.
    std::map<std::string, std::string> Placed() {
        std::map<std::string, std::string> out;
        static const char* const kinds[] = {"C", "B", "R"};
        for (const auto& p : Generator()->placed)
            out[kinds[static_cast<int>(p.slotType)] + std::to_string(p.slot)] = p.name;
        return out;
    }

    std::unique_ptr<server::RoomServer> server;
    std::string address;
    std::vector<std::unique_ptr<RawPlayer>> others;
};

// The game enters an empty server, so it is the master and makes the draw. The raw player joins
// only after the build and must find the draw in the room's properties.
TEST_F(StageNetTest, TheMasterPublishesTheDrawItBuildsAndALaterPlayerReadsTheSame) {
    EnterRoom();
    ASSERT_TRUE(Until([&] { return Generator()->built; }));
    ASSERT_TRUE(OnlineService::Client().IsMasterClient());
    RawPlayer& late = AddRaw();
    const NetTable& room = late.client.RoomProperties();
    const auto circle = NetGet<NetIntDict>(room, "C");
    const auto big = NetGet<NetIntArray>(room, "B");
    const auto rect = NetGet<NetIntArray>(room, "R");
    const auto general = NetGet<NetIntArray>(room, "G");
    ASSERT_TRUE(circle && big && rect && general);
    std::map<std::string, std::string> expected;
    // The circle gives object to slot, so the slot makes the key; the two rows after it give slot
    // to object, so the index does.
    for (const auto& [obj, slot] : *circle)
        expected["C" + std::to_string(slot)] =
            obj < 0 ? "Trampoline" : StageGenerator_Online::NAMES_CIRCLE[static_cast<size_t>(obj)];
    for (std::size_t i = 0; i < big->size(); ++i)
        expected["B" + std::to_string(i)] = StageGenerator_Online::NAMES_BIG[static_cast<size_t>((*big)[i])];
    for (std::size_t i = 0; i < rect->size(); ++i)
        expected["R" + std::to_string(i)] = StageGenerator_Online::NAMES_RECT[static_cast<size_t>((*rect)[i])];
    EXPECT_EQ(Placed(), expected);
    // Ten circle objects, three big ones and five in the last row. A slot used twice would make
    // the map smaller.
    EXPECT_EQ(expected.size(), 18u);
    EXPECT_EQ((*general)[0], StageGenerator_Online::weather);
    EXPECT_EQ(StageGenerator_Online::TRANPOLINE_POS, circle->at(-1));
}

TEST_F(StageNetTest, AClientBuildsTheRoomsDrawAndItsRain) {
    RawPlayer& master = AddRaw();
    // Written by hand, so the expected stage can be read off it: {14, 0} puts object 14, the
    // DiceStep, on C0, and the 2 at the head of "B" puts BarnL on B0. Five circle entries instead
    // of ten are accepted as they are.
    master.client.SetRoomProperties({{"G", NetIntArray{1}},
                                     {"C", NetIntDict{{-1, 3}, {14, 0}, {7, 5}, {16, 1}, {11, 11}}},
                                     {"B", NetIntArray{2, 0, 1}},
                                     {"R", NetIntArray{4, 3, 2, 1, 0}}});
    // Gives the server time to take in the properties, so the draw is already there when the game
    // joins.
    Settle();
    EnterRoom();
    ASSERT_TRUE(Until([&] { return Generator()->built; }));
    EXPECT_FALSE(OnlineService::Client().IsMasterClient());
    const std::map<std::string, std::string> expected = {
        {"C3", "Trampoline"}, {"C0", "DiceStep"}, {"C5", "SoundBlock"}, {"C1", "PenkiA"}, {"C11", "JumpRing"},
        {"B0", "BarnL"},      {"B1", "House"},    {"B2", "Cottage"},    {"R0", "PigPen"}, {"R1", "LargeCars"},
        {"R2", "Shed"},       {"R3", "Van"},      {"R4", "WaterTower"}};
    EXPECT_EQ(Placed(), expected);
    EXPECT_EQ(StageGenerator_Online::weather, 1);
    EXPECT_EQ(StageGenerator_Online::TRANPOLINE_POS, 3);
    EXPECT_TRUE(SkyOnline::roomIsDark);
    EXPECT_NE(Host().engine().Find("Rain(Clone)"), nullptr);
    EXPECT_EQ(Host().engine().Find("CloudGenerator"), nullptr) << "no drifting clouds in the rain";
    auto* container = AssetContainer_Online::Find(Host().engine());
    ASSERT_NE(container->diceStep, nullptr);
    // The container must point at the step standing on the stage, not at one outside the placed
    // copy.
    EXPECT_TRUE(container->diceStep->transform().IsChildOf(Host().engine().Find("DiceStep(Clone)")->transform()));
}

TEST_F(StageNetTest, AClientWaitsForADrawThatHasNotComeYetAndTakesNothingFromAnotherDevicesNonsense) {
    RawPlayer& master = AddRaw();
    EnterRoom();
    Generator()->waitForDrawSeconds = 1e6f;  // frames run faster than the wall clock here
    // Half a second of frames without a draw: the raw player is the master and has published
    // nothing yet.
    Until([] { return false; }, 500);
    EXPECT_FALSE(Generator()->built) << "it waits for the master's draw";
    // Out-of-range objects, slots and rows are left out; the rest is built.
    master.client.SetRoomProperties({{"G", NetIntArray{7}},
                                     {"C", NetIntDict{{99, 0}, {3, 77}, {-5, 2}, {5, 1}, {-1, 4}}},
                                     {"B", NetIntArray{7, -1, 0}},
                                     {"R", NetIntArray{1}}});
    // In "C", 99 and -5 are no objects and 77 is no slot, which leaves object 5 on slot 1 and the
    // trampoline on 4. In "B" the last entry keeps its index, so House stands on B2 although B0
    // and B1 stay empty. A row that is too short fills only the slots it names.
    ASSERT_TRUE(Until([&] { return Generator()->built; }));
    const std::map<std::string, std::string> expected = {
        {"C1", "Table"}, {"C4", "Trampoline"}, {"B2", "House"}, {"R0", "Van"}};
    EXPECT_EQ(Placed(), expected);
    EXPECT_EQ(StageGenerator_Online::weather, 0) << "an unknown weather is fair";
}

TEST_F(StageNetTest, WithNoDrawEverAClientBuildsTheDefaultStage) {
    AddRaw();
    EnterRoom();
    // The master stays silent, so the client gives up after one second of game time and builds the
    // fixed stage. The four seconds below are wall-clock time.
    Generator()->waitForDrawSeconds = 1.0f;
    ASSERT_TRUE(Until([&] { return Generator()->built; }, 4000));
    const std::map<std::string, std::string> expected = {{"C0", "ColorBlock"}, {"B0", "House"}, {"B1", "Cottage"},
                                                         {"R0", "WaterTower"}, {"R1", "Van"}, {"R2", "Shed"}};
    EXPECT_EQ(Placed(), expected);
    // The position is static, so the default stage too has to leave it at -1 and not at a slot
    // from an earlier room.
    EXPECT_EQ(StageGenerator_Online::TRANPOLINE_POS, -1) << "no trampoline";
}

}  // namespace
}  // namespace purr
