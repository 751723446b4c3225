// Several room nodes behind one lobby in Redis: a client that enters through any node is matched
// across all of them and handed to the node that holds its room; seats are reserved atomically
// and tickets are good once, for one user, at one node; a dead node takes only its own rooms
// along; a node without its lobby goes on alone; a clock moved by days loses nothing.
#include <gtest/gtest.h>

#include <set>

#include "tests/server/LocalRedis.h"
#include "tests/server/NodeHarness.h"

namespace purr::testing {
namespace {

using purr::server::Lobby;
using purr::server::LobbyRoom;

class SharedLobbyTest : public NodeHarness {
protected:
    void StartRedis(int base, LocalRedis::Options o = {}) {
        UsePorts(base);
        if (!LocalRedis::Available()) GTEST_SKIP() << "redis-server is not installed (scripts/install-deps.sh)";
        o.port = RedisPort();
        redis = std::make_unique<LocalRedis>(o);
        ASSERT_TRUE(redis->Up()) << "Redis did not start on " << RedisPort() << ":\n" << redis->Why();
    }

    RoomServerSettings LobbyNode(int index, int nodeTtlMs = 3000) const {
        RoomServerSettings s = NodeSettings(index);
        LobbySettings l = Shared();
        l.nodeTtlMs = nodeTtlMs;
        s.lobby = l;
        s.peerTimeoutMs = 1500;
        return s;
    }

    // Which node holds the room a client is in.
    int NodeOf(const Peer& p) const {
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] && ListedNode(p.client->RoomName()) == nodes[i]->LobbyInstance())
                return static_cast<int>(i);
        return -1;
    }

    std::string ListedNode(const std::string& room) const {
        return redis->Command({"HGET", "purr:jp:room:" + room, "node"});
    }

    std::set<std::string> ListedRooms() const {
        std::set<std::string> out;
        std::string all = redis->Command({"ZRANGE", "purr:jp:rooms", "0", "-1"});
        std::size_t start = 0;
        while (start < all.size()) {
            const std::size_t space = all.find(' ', start);
            const std::string name = all.substr(start, space == std::string::npos ? std::string::npos : space - start);
            if (!name.empty()) out.insert(name);
            if (space == std::string::npos) break;
            start = space + 1;
        }
        return out;
    }

    std::unique_ptr<LocalRedis> redis;
};

TEST_F(SharedLobbyTest, ClientsOfAnyNodeFillTheOldestRoomFirstAndNewRoomsGoToTheLeastLoadedNode) {
    StartRedis(42440);
    for (int i = 0; i < 3; ++i) StartNode(i, LobbyNode(i));
    Settle(300);
    for (int i = 0; i < 7; ++i) Enter("pet" + std::to_string(i), i % 3);
    const std::string first = peers[0]->client->RoomName();
    const int firstNode = NodeOf(*peers[0]);
    ASSERT_GE(firstNode, 0);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(peers[i]->client->RoomName(), first) << i;
        EXPECT_EQ(peers[i]->client->LocalActor(), i + 1) << i;
        EXPECT_EQ(peers[i]->client->Players().size(), static_cast<std::size_t>(7)) << i;
    }
    EXPECT_EQ(nodes[firstNode]->RoomCount(), 1);
    EXPECT_EQ(nodes[firstNode]->UserCount(), 7);  // everyone was handed to the room's node

    Settle(1200);  // the nodes' loads reach the lobby
    Peer& eighth = Enter("eighth", firstNode);
    const int secondNode = NodeOf(eighth);
    EXPECT_NE(eighth.client->RoomName(), first);
    EXPECT_NE(secondNode, firstNode);  // the full node is the busiest
    Peer& ninth = Enter("ninth", firstNode);
    EXPECT_EQ(ninth.client->RoomName(), eighth.client->RoomName());
    EXPECT_EQ(ninth.client->LocalActor(), 2);
    int rooms = 0;
    for (auto& n : nodes) rooms += n->RoomCount();
    EXPECT_EQ(rooms, 2);
    EXPECT_EQ(ListedRooms(), (std::set<std::string>{first, eighth.client->RoomName()}));

    // A seat freed on one node is found from another.
    peers[3]->client->Disconnect();
    ASSERT_TRUE(Until([&] { return peers[0]->rec.left.size() == 1; }));
    Peer& late = Enter("late", (firstNode + 1) % 3);
    EXPECT_EQ(late.client->RoomName(), first);
    EXPECT_EQ(late.client->LocalActor(), 8);
}

TEST_F(SharedLobbyTest, TheLastSeatIsReservedOnceAndATicketIsGoodOnceForItsUserAtItsNode) {
    StartRedis(42448);
    server::LobbySettings ls = Shared();
    ls.ticketMs = 400;
    ls.address = "127.0.0.1:1";
    Lobby one(ls), two(ls);
    ASSERT_TRUE(one.Connect());
    ASSERT_TRUE(two.Connect());
    one.Beat(0, {});
    two.Beat(0, {});
    LobbyRoom room{"r", 2, 1, true, 0};
    ASSERT_TRUE(one.ClaimRoom(room));
    EXPECT_FALSE(two.ClaimRoom(room)) << "a living node's room name is taken";

    const auto seat = two.JoinRandom("userA", false);
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->room, "r");
    EXPECT_EQ(seat->node, one.Instance());
    EXPECT_FALSE(one.JoinRandom("userB", false)) << "one member and one reservation fill two seats";

    struct Redeem {
        const char* what;
        Lobby* node;
        const char* user;
        bool taken;
    };
    const Redeem cases[] = {
        {"at another node", &two, "userA", false},
        {"for another user", &one, "userB", false},
        {"by its user at its node", &one, "userA", true},
        {"a second time", &one, "userA", false},
    };
    for (const Redeem& c : cases) EXPECT_EQ(c.node->Redeem(seat->ticket, c.user).has_value(), c.taken) << c.what;

    // A reservation given back, or one that grew old, frees its seat.
    room.members = 0;
    one.UpdateRoom(room);
    auto a = two.JoinRandom("userC", false), b = two.JoinRandom("userD", false);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(two.JoinRandom("userE", false));
    two.Release(a->room, a->ticket);
    EXPECT_TRUE(two.JoinRandom("userE", false));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    one.Beat(0, {});
    EXPECT_FALSE(one.Redeem(b->ticket, "userD")) << "a stale ticket";
    EXPECT_TRUE(two.JoinRandom("userF", false));
    // Only this node's rooms, for clients that cannot be handed over.
    EXPECT_FALSE(two.JoinRandom("userG", true));
}

TEST_F(SharedLobbyTest, ADeadNodeTakesOnlyItsOwnRoomsAndARestartedOneCannotGiveThemBack) {
    StartRedis(42456);
    for (int i = 0; i < 2; ++i) StartNode(i, LobbyNode(i, 1000));
    Settle(300);
    Peer& p0 = Enter("p0", 0);
    // A second create goes to the other node: the lobby counts the first at once.
    Peer& p1 = AddPeer("p1", ClientSettings(0));
    ASSERT_TRUE(Until([&] { return p1.rec.ready; }));
    p1.client->CreateRoom({});
    ASSERT_TRUE(Until([&] { return p1.rec.joined > 0; }));
    const int n0 = NodeOf(p0), n1 = NodeOf(p1);
    ASSERT_NE(n0, n1);
    Peer& q1 = Enter("q1", n1);  // join-random: the oldest room, p0's
    EXPECT_EQ(q1.client->RoomName(), p0.client->RoomName());
    const std::string doomed = p1.client->RoomName(), kept = p0.client->RoomName();

    const int victim = n1;
    const RoomServerSettings again = LobbyNode(victim, 1000);
    KillNode(victim);
    // Its room drops out of matching at once and out of the lobby after a few beats.
    ASSERT_TRUE(Until([&] { return ListedRooms() == std::set<std::string>{kept}; }, 12000))
        << doomed << " still listed: " << redis->Command({"ZRANGE", "purr:jp:rooms", "0", "-1"});
    EXPECT_TRUE(p0.client->InRoom());
    EXPECT_FALSE(p0.client->Reconnecting());
    // The node comes back on the same address; its rooms are gone, and so is the seat.
    StartNode(victim, again);
    ASSERT_TRUE(Until([&] { return p1.rec.disconnected.has_value(); }, 8000));
    EXPECT_EQ(p1.rec.disconnected, NetCause::SeatExpired);
    // The room that lived elsewhere takes the next one.
    Peer& r = Enter("r", victim);
    EXPECT_EQ(r.client->RoomName(), kept);
    EXPECT_EQ(r.client->LocalActor(), 3);
}

TEST_F(SharedLobbyTest, ANodeWithoutItsLobbyGoesOnAloneAndSaysSo) {
    UsePorts(42464);
    RoomServerSettings s = NodeSettings(0);
    LobbySettings l = Shared();  // nobody listens on this port
    s.lobby = l;
    StartNode(0, s);
    EXPECT_FALSE(nodes[0]->LobbyUp());
    Peer& a = Enter("a");
    Peer& b = Enter("b");
    EXPECT_TRUE(a.client->InRoom());
    EXPECT_EQ(b.client->RoomName(), a.client->RoomName());
}

TEST_F(SharedLobbyTest, APasswordComesFromTheEnvironmentAndAWrongOneIsRefused) {
    StartRedis(42472, {.password = "kitten-litter-42"});
    server::LobbySettings ls = Shared();
    ls.address = "127.0.0.1:1";
    {
        Lobby none(ls);
        std::string why;
        EXPECT_FALSE(none.Connect(&why));
        EXPECT_EQ(why.find("kitten"), std::string::npos);
    }
    ::setenv("PURR_REDIS_PASSWORD", "wrong", 1);
    {
        Lobby wrong(ls);
        std::string why;
        EXPECT_FALSE(wrong.Connect(&why));
        EXPECT_EQ(why.find("wrong"), std::string::npos) << "the password is never repeated";
    }
    ::setenv("PURR_REDIS_PASSWORD", "kitten-litter-42", 1);
    Lobby right(ls);
    EXPECT_TRUE(right.Connect());
    ::unsetenv("PURR_REDIS_PASSWORD");
    right.Beat(0, {});
    LobbyRoom room{"r", 7, 1, true, 0};
    EXPECT_TRUE(right.ClaimRoom(room));
}

TEST_F(SharedLobbyTest, AClockMovedBackAndForwardByDaysLosesNoRoomAndHoldsNoSeatForever) {
    StartRedis(42480);
    server::LobbySettings ls = Shared();
    ls.address = "127.0.0.1:1";
    Lobby one(ls), two(ls);
    ASSERT_TRUE(one.Connect());
    ASSERT_TRUE(two.Connect());
    LobbyRoom r1{"r1", 2, 1, true, 0}, r2{"r2", 2, 1, true, 0};
    auto beats = [&](int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            one.Beat(1, {r1});
            two.Beat(1, {r2});
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    };
    one.Beat(1, {});
    two.Beat(1, {});
    ASSERT_TRUE(one.ClaimRoom(r1));
    ASSERT_TRUE(two.ClaimRoom(r2));
    const auto before = two.JoinRandom("early", false);  // r1's last seat, never used
    ASSERT_TRUE(before);
    EXPECT_EQ(before->room, "r1");

    constexpr std::int64_t kDay = 86400000;
    for (const auto& [offset, ms] : {std::pair{"-3d", -3 * kDay}, {"+3d", 3 * kDay}, {"+0", std::int64_t{0}}}) {
        one.MoveClockForDrill(ms);
        two.MoveClockForDrill(ms);
        beats(1200);
        EXPECT_EQ(redis->Command({"ZRANGE", "purr:jp:rooms", "0", "-1"}), "r1 r2") << offset;
        // The unused reservation from before the jump does not keep r1 full.
        const auto seat = one.JoinRandom(std::string("after") + offset, false);
        ASSERT_TRUE(seat) << offset;
        EXPECT_EQ(seat->room, "r1") << offset;
        one.Release(seat->room, seat->ticket);
        EXPECT_FALSE(one.Redeem(before->ticket, "early")) << offset;
    }
}

}  // namespace
}  // namespace purr::testing
