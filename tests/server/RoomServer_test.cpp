/*
 * Runs a real RoomServer and several NetClient instances in one process over loopback and checks
 * rooms, replication, ownership, limits and refusals. A test acts through a client, then pumps the
 * service and all clients in turn with Until, and reads the outcome from what each client's
 * Recorder collected, from the client's own view of the room, or from the service's counters.
 * Enter brings a client into a room and must come before any room call. The last two kinds of test
 * stand outside the fixture, because they need service settings fixed before the start or feed
 * bytes straight to the handlers with no socket.
 */
#include "server/RoomServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/net/NetClient.h"
#include "platform/net/Wire.h"

namespace purr::server {
namespace {

using namespace purr::platform;

// Records every callback of one client.
struct Recorder : NetListener {
    // The two flags are set once and never cleared, not even by a disconnect, so they say that the
    // step was reached at some time and not that the client is still there.
    bool ready = false;
    bool joined = false;
    int joinRandomFailed = 0;
    // Empty until a cause is reported, which keeps "no disconnect yet" apart from any cause value.
    // A second report would overwrite the first.
    std::optional<NetCause> disconnected;
    std::vector<int> left;
    std::vector<int> masters;
    // The actor whose table changed, with only the keys that came in that update; the merged table
    // is read from the client's Player instead.
    std::vector<std::pair<int, NetTable>> propUpdates;
    std::vector<NetTable> roomUpdates;
    std::vector<NetSpawn> spawned;
    std::vector<int> despawned;
    // One received remote call, kept whole and in order of arrival, so tests can check the relayed
    // sender and the arguments by index.
    struct Call {
        int sender, view;
        std::string method;
        std::vector<NetValue> args;
    };
    std::vector<Call> calls;
    std::vector<std::pair<int, glm::vec3>> syncs;

    void OnConnectedToMaster() override { ready = true; }
    void OnJoinRandomFailed(int, const std::string&) override { ++joinRandomFailed; }
    void OnJoinedRoom() override { joined = true; }
    void OnDisconnected(NetCause c) override { disconnected = c; }
    void OnPlayerLeftRoom(const NetPlayer& p) override { left.push_back(p.actor); }
    void OnMasterClientSwitched(int a) override { masters.push_back(a); }
    void OnPlayerPropertiesUpdate(const NetPlayer& p, const NetTable& t) override { propUpdates.emplace_back(p.actor, t); }
    void OnRoomPropertiesUpdate(const NetTable& t) override { roomUpdates.push_back(t); }
    void OnSpawned(const NetSpawn& s) override { spawned.push_back(s); }
    void OnDespawned(int v) override { despawned.push_back(v); }
    void OnRpc(int s, int v, const std::string& m, const std::vector<NetValue>& a) override {
        calls.push_back({s, v, m, a});
    }
    void OnSync(int v, const glm::vec3& p, const glm::quat&, const NetTable&) override { syncs.emplace_back(v, p); }
};

// The client holds a plain pointer to rec. Members are destroyed in reverse order, so rec must
// stay declared before client to outlive it.
struct Peer {
    Recorder rec;
    std::unique_ptr<NetClient> client;
};

class RoomServerTest : public ::testing::Test {
protected:
    // Each test gets a new fixture and so a new service: rooms, user ids and counters start
    // afresh, which lets some tests compare counters with absolute numbers.
    void SetUp() override { StartServer({}); }

    void StartServer(RoomServerSettings s) {
        // Port 0 lets the system choose a free port, so test runs do not collide. The real number
        // is known only after Start, through Port().
        s.port = 0;
        s.log = false;
        server = std::make_unique<RoomServer>(s);
        std::string why;
        // A fatal check returns only from this helper, but gtest skips the test body when SetUp
        // has failed fatally, so no test runs against a service that did not start.
        ASSERT_TRUE(server->Start(&why)) << why;
    }

    // Needs a started service, since the address is built from its port. The connect timeout of
    // 1500 ms is shorter than the 3000 ms Until waits by default, so a failed connection can be
    // reported before the wait gives up.
    NetSettings Settings() const {
        NetSettings s;
        s.regions["jp"] = "127.0.0.1:" + std::to_string(server->Port());
        s.connectTimeoutMs = 1500;
        return s;
    }

    // Starts connecting but does not wait; the caller pumps with Until. Peers live on the heap, so
    // the returned reference and the listener pointer stay valid when the vector grows.
    Peer& AddPeer(const std::string& name, NetSettings settings, const std::string& userId = "",
                  const std::string& secret = "") {
        auto p = std::make_unique<Peer>();
        p->client = std::make_unique<NetClient>(std::move(settings));
        // The listener is set before Connect, so a callback made during that call would be
        // recorded too.
        p->client->SetListener(&p->rec);
        p->client->SetNickName(name);
        // The index at the end keeps default ids apart: the first peer ends in "00", the fourth in
        // "33", the thirteenth in "212". The default secret is derived from the id, so the same id
        // comes with the same secret unless a test passes another.
        const std::string id = userId.empty() ? std::string(31, '0') + std::to_string(peers.size() % 10) +
                                                    std::to_string(peers.size())
                                              : userId;
        p->client->SetUserId(id, secret.empty() ? "secret-of-" + id : secret);
        p->client->Connect();
        peers.push_back(std::move(p));
        return *peers.back();
    }

    // Pumps the service and every client until `done` holds; false when `ms` run out.
    bool Until(const std::function<bool()>& done, int ms = 3000) {
        // A steady clock keeps the limit right if the system time is changed during a run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            server->Poll(1);
            for (auto& p : peers) p->client->Service();
            // The condition is tested after a full round of pumping, so even one that already
            // holds costs one round, and the caller sees the state after it.
            if (done()) return true;
        }
        return false;
    }

    void Settle(int ms = 150) {
        // A condition that never holds makes Until pump for the whole time. Tests use this before
        // checking that something did not happen, since a late message would otherwise go
        // unnoticed.
        Until([] { return false; }, ms);
    }

    // Connects and joins a random room, or creates one as the game does when none is open.
    Peer& Enter(const std::string& name) {
        Peer& p = AddPeer(name, Settings());
        EXPECT_TRUE(Until([&] { return p.rec.ready; }));
        p.client->JoinRandomRoom();
        // Either answer ends the wait; without the failure counter, a client that finds no open
        // room would use up the whole time limit.
        EXPECT_TRUE(Until([&] { return p.rec.joined || p.rec.joinRandomFailed > 0; }));
        if (!p.rec.joined) {
            p.client->CreateRoom({});
            EXPECT_TRUE(Until([&] { return p.rec.joined; }));
        }
        return p;
    }

    // Declared before peers and so destroyed after them: the clients go while the service still
    // exists.
    std::unique_ptr<RoomServer> server;
    std::vector<std::unique_ptr<Peer>> peers;
};

TEST_F(RoomServerTest, SevenShareARoomTheEighthOpensANewOneAndTheMasterPassesOn) {
    // The first client finds no room and creates one, the next six join it, and the eighth is
    // refused a random join and creates the second.
    for (int i = 0; i < 8; ++i) Enter("pet" + std::to_string(i));
    ASSERT_EQ(server->RoomCount(), 2);
    const std::string first = peers[0]->client->RoomName();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(peers[i]->client->RoomName(), first);
        EXPECT_EQ(peers[i]->client->LocalActor(), i + 1);  // actors in joining order
        EXPECT_EQ(peers[i]->client->MasterActor(), 1);
    }
    EXPECT_NE(peers[7]->client->RoomName(), first);
    EXPECT_TRUE(peers[7]->client->IsMasterClient());
    EXPECT_EQ(peers[6]->client->Players().size(), 7u);
    EXPECT_EQ(peers[6]->client->Player(1)->nickname, "pet0");
    EXPECT_EQ(peers[6]->client->Player(1)->userId, std::string(31, '0') + "00");

    // The master's avatar goes with it, and the lowest actor left takes over.
    peers[0]->client->Spawn("Online/RPCSender", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    // The others must hold the object before its owner goes; otherwise its absence later would
    // prove nothing.
    ASSERT_TRUE(Until([&] { return peers[6]->rec.spawned.size() == 1; }));
    const int view = peers[6]->rec.spawned[0].viewId;
    peers[0]->client->Disconnect();
    ASSERT_TRUE(Until([&] { return !peers[6]->rec.masters.empty() && !peers[6]->rec.left.empty(); }));
    for (int i = 1; i < 7; ++i) {
        EXPECT_EQ(peers[i]->client->MasterActor(), 2);
        EXPECT_EQ(peers[i]->client->Players().count(1), 0u);
        EXPECT_EQ(peers[i]->client->Spawns().count(view), 0u);
    }
    EXPECT_TRUE(peers[1]->client->IsMasterClient());
    EXPECT_EQ(peers[0]->rec.disconnected, NetCause::DisconnectByClient);
    // A seat is free again: a newcomer fills the old room before any newer one.
    Peer& late = Enter("late");
    EXPECT_EQ(late.client->RoomName(), first);
    // Actor numbers are not reused: 1 is free, but seven were handed out, so the newcomer is 8.
    EXPECT_EQ(late.client->LocalActor(), 8);
}

TEST_F(RoomServerTest, AnUpdateChangesOnlyItsKeysReachesEveryoneAndWaitsForLateJoiners) {
    Peer& a = Enter("a");
    Peer& b = Enter("b");
    a.client->SetLocalPlayerProperties({{"P", NetIntArray{3, 1, 0, 2, -1, -1, -1, -1, 7}},
                                        {"N", std::string("#FFFFFF")},
                                        {"H", 0}});
    // Waiting for both makes the second update a separate one, so b's list has a known order.
    ASSERT_TRUE(Until([&] { return a.rec.propUpdates.size() == 1 && b.rec.propUpdates.size() == 1; }));
    a.client->SetLocalPlayerProperties({{"H", 2}});
    ASSERT_TRUE(Until([&] { return b.rec.propUpdates.size() == 2; }));
    EXPECT_EQ(b.rec.propUpdates[1].second.size(), 1u);  // only the changed key travels
    const NetTable& seen = b.client->Player(1)->props;
    EXPECT_EQ(NetGet<std::int32_t>(seen, "H"), 2);
    // N was not in the second update, so its survival shows that an update is merged into the
    // table and does not replace it.
    EXPECT_EQ(NetGet<std::string>(seen, "N"), "#FFFFFF");
    // The sender learns of its own change from the service too.
    EXPECT_EQ(NetGet<std::int32_t>(a.client->Player(1)->props, "H"), 2);

    // Only the master client may write the room's table; a created the room, so its write is
    // accepted.
    a.client->SetRoomProperties({{"G", NetIntArray{1}}, {"C", NetIntDict{{-1, 4}, {0, 2}}}});
    a.client->Spawn("CatBody/Online_DogMiddle", glm::vec3(1, 0, 2), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(Until([&] { return b.rec.roomUpdates.size() == 1 && b.rec.spawned.size() == 1; }));
    const int view = b.rec.spawned[0].viewId;
    a.client->SendSync(view, glm::vec3(1.5f, 0, 2), glm::quat(1, 0, 0, 0), {{"MoveSpeed", 0.5f}});
    ASSERT_TRUE(Until([&] { return !b.rec.syncs.empty(); }));
    EXPECT_TRUE(a.rec.syncs.empty());  // replication goes to the others only

    Peer& c = Enter("c");
    // Nothing is pumped between Enter and these checks, so the room's table, the players' tables
    // and the objects must all be there by the time the join is reported.
    EXPECT_EQ(NetGet<NetIntArray>(c.client->RoomProperties(), "G"), NetIntArray{1});
    EXPECT_EQ(NetGet<std::int32_t>(c.client->Player(1)->props, "H"), 2);
    ASSERT_EQ(c.rec.spawned.size(), 1u);
    EXPECT_EQ(c.rec.spawned[0].path, "CatBody/Online_DogMiddle");
    EXPECT_EQ(c.rec.spawned[0].position, glm::vec3(1.5f, 0, 2));  // where it is now, not where it began
}

TEST_F(RoomServerTest, OnlyTheOwnerWritesItsPropertiesAndMovesItsObjectsAndTheServiceSaysWhoCalled) {
    Peer& a = Enter("a");
    Peer& b = Enter("b");
    b.client->Spawn("Online/RPCSender", glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(Until([&] { return a.rec.spawned.size() == 1; }));
    const int bView = a.rec.spawned[0].viewId;
    // Clears what is still on its way, so that the counts below come from the four sends that
    // follow.
    Settle();

    b.client->SetPlayerPropertiesOf(1, {{"H", 999}});            // someone else's table
    b.client->SetRoomProperties({{"G", NetIntArray{1}}});         // not the master client
    b.client->SendSync(bView, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0), {});  // its own: fine
    a.client->SendSync(bView, glm::vec3(9, 0, 0), glm::quat(1, 0, 0, 0), {});  // not its own
    // The wait accepts three or more refusals; the exact count is taken after another Settle, so a
    // fourth would be caught.
    EXPECT_TRUE(Until([&] { return server->Stats().refusedForged >= 3 && !a.rec.syncs.empty(); }));
    Settle();
    EXPECT_EQ(server->Stats().refusedForged, 3u);
    // NetGet gives an empty result for a missing key, so this shows that H was never written, not
    // merely that it is not 999.
    EXPECT_FALSE(NetGet<std::int32_t>(a.client->Player(1)->props, "H"));
    EXPECT_TRUE(a.rec.roomUpdates.empty());
    ASSERT_EQ(a.rec.syncs.size(), 1u);
    EXPECT_EQ(a.rec.syncs[0].second, glm::vec3(5, 0, 0));
    // Covers two things: b's own movement is not echoed to it, and the forged position from a did
    // not reach it.
    EXPECT_TRUE(b.rec.syncs.empty());

    // A call names no sender of its own: the relay carries the actor it came from.
    a.client->Rpc(bView, "AddHeart", NetRpcTarget::All, {NetValue(1)});
    b.client->Rpc(bView, "Chat", NetRpcTarget::Others, {NetValue(std::string("[b]hi[/b]"))});
    ASSERT_TRUE(Until([&] { return b.rec.calls.size() == 1 && a.rec.calls.size() == 2; }));
    EXPECT_EQ(a.rec.calls[0].sender, 1);
    EXPECT_EQ(a.rec.calls[0].method, "AddHeart");
    EXPECT_EQ(b.rec.calls[0].sender, 1);
    EXPECT_EQ(a.rec.calls[1].sender, 2);
    EXPECT_EQ(a.rec.calls[1].args[0], NetValue(std::string("[b]hi[/b]")));
    Settle();
    EXPECT_EQ(b.rec.calls.size(), 1u);  // Others: not back to the caller
}

TEST_F(RoomServerTest, MalformedOversizedAndFloodingPacketsAreDroppedAndCounted) {
    Peer& a = Enter("a");
    Peer& b = Enter("b");
    Settle();
    // The checks below use differences from this snapshot, so traffic from the joins does not
    // count.
    const RoomServerStats before = server->Stats();
    a.client->SendRawForTest(std::string("\xdd\xff\xff\xff\xff", 5));
    // The length is given because the bytes contain a zero; built from the pointer alone, the
    // string would stop there and hold two bytes, not three.
    a.client->SendRawForTest(std::string("\x93\x08\x00", 3));          // a call cut short
    a.client->SendRawForTest(std::string(kNetMaxPacket + 1, '\x90'));  // over the size limit
    EXPECT_TRUE(Until([&] {
        return server->Stats().droppedMalformed - before.droppedMalformed >= 2 &&
               server->Stats().droppedOversize - before.droppedOversize >= 1;
    }));
    Settle();
    // The oversized packet has its own counter and must not show up here as well.
    EXPECT_EQ(server->Stats().droppedMalformed - before.droppedMalformed, 2u);
    EXPECT_EQ(server->Stats().droppedOversize - before.droppedOversize, 1u);

    MsgWriter ping;
    ping.Array(2);
    ping.Int(static_cast<int>(NetMsg::Ping));
    ping.Int(1);
    // With more than 300 of the 500 dropped, fewer than 200 got past the rate limit.
    for (int i = 0; i < 500; ++i) a.client->SendRawForTest(ping.Bytes());
    EXPECT_TRUE(Until([&] { return server->Stats().droppedFlood > 300; }));
    EXPECT_GT(server->Stats().droppedFlood, 300u);

    // No one grows the room without bound: a player's spawns and table keys have a ceiling.
    Settle(2100);  // the bucket fills again
    for (int i = 0; i < 20; ++i) a.client->Spawn("Online/RPCSender", glm::vec3(0), glm::quat(1, 0, 0, 0));
    NetTable many;
    for (int i = 0; i < 70; ++i) many["k" + std::to_string(i)] = i;
    a.client->SetRoomProperties(many);
    // Five refusals: 20 spawns against a ceiling of 16 give four, and the table of 70 keys gives
    // one, as it is refused whole and not cut down to fit.
    EXPECT_TRUE(Until([&] { return server->Stats().refusedLimit >= 5; }));
    EXPECT_EQ(b.rec.spawned.size(), 16u);
    EXPECT_TRUE(b.rec.roomUpdates.empty());

    // Nobody was hurt: once the flood is over both are still in the room and talk.
    Settle(500);
    a.client->SetLocalPlayerProperties({{"H", 1}});
    ASSERT_TRUE(Until([&] { return !b.rec.propUpdates.empty(); }, 3000));
    EXPECT_TRUE(a.client->InRoom());
    EXPECT_TRUE(b.client->InRoom());
}

TEST_F(RoomServerTest, EveryRefusalAndFailureReportsItsCause) {
    struct Case {
        const char* what;
        std::function<void(NetSettings&)> settings;
        std::string userId, secret;
        NetCause expected;
    };
    // Must come before the cases, which need its id already bound; it stays peer 0 while each case
    // adds a peer after it.
    Enter("owner");  // binds its user id to its secret
    const std::string taken = peers[0]->client->Player(1)->userId;
    // Empty id and secret fall back to AddPeer's defaults, so each case departs from a good
    // connection in one respect only.
    const std::vector<Case> cases = {
        {"another version", [](NetSettings& s) { s.version = "0"; }, "", "", NetCause::VersionMismatch},
        {"an id bound to another device", [](NetSettings&) {}, taken, "a-different-secret", NetCause::UserIdTaken},
        {"a host that does not resolve", [](NetSettings& s) { s.regions["jp"] = "no-such-host.invalid:5056"; }, "",
         "", NetCause::DnsFailure},
        {"a region with no address", [](NetSettings& s) { s.regions.clear(); }, "", "", NetCause::InvalidRegion},
        {"nobody listening", [](NetSettings& s) { s.regions["jp"] = "127.0.0.1:9"; s.connectTimeoutMs = 400; }, "",
         "", NetCause::ServerTimeout},
    };
    for (const Case& c : cases) {
        NetSettings s = Settings();
        c.settings(s);
        Peer& p = AddPeer("x", s, c.userId, c.secret);
        EXPECT_TRUE(Until([&] { return p.rec.disconnected.has_value(); })) << c.what;
        // value_or turns a missing report into None, which fails as a plain mismatch instead of
        // reading an empty optional.
        EXPECT_EQ(p.rec.disconnected.value_or(NetCause::None), c.expected) << c.what;
        EXPECT_FALSE(p.rec.ready) << c.what;
    }
}

TEST(RoomServerLimitTest, AServiceAtItsUserLimitSaysItIsFull) {
    RoomServerSettings s;
    s.port = 0;
    s.log = false;
    s.maxUsers = 1;
    RoomServer server(s);
    ASSERT_TRUE(server.Start());
    NetSettings ns;
    ns.regions["eu"] = "127.0.0.1:" + std::to_string(server.Port());
    // Declared before the clients that point to them, so they are destroyed later.
    Recorder r1, r2;
    NetClient c1(ns), c2(ns);
    c1.SetListener(&r1);
    c2.SetListener(&r2);
    c1.SetUserId("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "device-secret-one");
    c2.SetUserId("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "device-secret-two");
    c1.Connect();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    bool started2 = false;
    while (std::chrono::steady_clock::now() < end && !r2.disconnected) {
        server.Poll(1);
        c1.Service();
        c2.Service();
        // The second client waits until the first is in, or either of them might take the only
        // place. The flag keeps Connect to a single call.
        if (r1.ready && !started2) {
            c2.Connect();
            started2 = true;
        }
    }
    EXPECT_TRUE(r1.ready);
    // No region was chosen, so the client reports the only one configured.
    EXPECT_EQ(c1.Region(), "eu");
    EXPECT_EQ(r2.disconnected.value_or(NetCause::None), NetCause::MaxCcuReached);
}

TEST_F(RoomServerTest, AnEmptyRegionPicksTheOneThatAnswers) {
    NetSettings s = Settings();
    s.regions["us"] = "127.0.0.1:9";  // silent
    // Two names share one live address, so either may win; only the silent one must not.
    s.regions["asia"] = s.regions["jp"];
    s.connectTimeoutMs = 1500;
    Peer& p = AddPeer("x", s);
    ASSERT_TRUE(Until([&] { return p.rec.ready; }));
    EXPECT_TRUE(p.client->Region() == "jp" || p.client->Region() == "asia") << p.client->Region();
}

// The decoder and every handler take whatever bytes come, in any order, without harm.
TEST(RoomServerDecoderTest, RandomBytesAfterAHelloHarmNothing) {
    // No Start is called, as HandleForTest needs no socket. The message limit of 0 turns flood
    // control off, or most of the 20000 packets would be dropped before they were decoded.
    RoomServerSettings s;
    s.log = false;
    s.messagesPerSecond = 0;
    RoomServer server(s);
    MsgWriter hello;
    hello.Array(6);
    hello.Int(1);
    hello.Str("purrloft");
    hello.Str("1");
    hello.Str("cccccccccccccccccccccccccccccccc");
    hello.Str("a-long-enough-secret");
    hello.Str("fuzz");
    server.HandleForTest(1, hello.Bytes());
    MsgWriter create;
    create.Array(6);
    create.Int(3);
    create.Str("");
    create.Int(7);
    create.Bool(true);
    create.Bool(true);
    create.Bool(true);
    server.HandleForTest(1, create.Bytes());
    // A room exists only if the hello and the create were both accepted, so the random packets
    // meet a service with live state.
    EXPECT_EQ(server.RoomCount(), 1);
    std::uint32_t seed = 12345;
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same packets on
    // every run, so a failure can be repeated.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 20000; ++i) {
        std::string bytes(next() % 40, '\0');
        // Takes the top byte because the low bits of such a generator repeat after short cycles.
        for (char& c : bytes) c = static_cast<char>(next() >> 24);
        // Every third packet gets a plausible start, a first byte from 0x90 to 0x95 and a kind
        // from 0 to 11, so that some get past the first checks. Lengths run from 0 to 39, hence
        // the size guards.
        if (!bytes.empty() && i % 3 == 0) bytes[0] = static_cast<char>(0x90 | (next() % 6));  // an array
        if (bytes.size() > 1 && i % 3 == 0) bytes[1] = static_cast<char>(next() % 12);        // of a known kind
        server.HandleForTest(1 + next() % 2, bytes);
    }
    // More than half must be counted as malformed, which shows that the packets reached the
    // decoder; that the loop ended without a crash is the other half of the test.
    EXPECT_GT(server.Stats().droppedMalformed, 10000u);
    EXPECT_EQ(server.Stats().droppedFlood, 0u);
}

}  // namespace
}  // namespace purr::server
