// A dropped connection in a room: the seat, the actor number, the properties and the objects wait
// for the client, which comes back on its own; the others see it away and back, never leaving and
// joining again. Every way a connection can end says why.
#include <gtest/gtest.h>

#include "tests/server/NodeHarness.h"

namespace purr::testing {
namespace {

class ReconnectTest : public NodeHarness {
protected:
    void Start(int base, int seatHoldMs = 60000, int nodeTimeoutMs = 1000) {
        UsePorts(base);
        RoomServerSettings s = NodeSettings(0);
        s.seatHoldMs = seatHoldMs;
        s.peerTimeoutMs = nodeTimeoutMs;
        settings_ = s;
        StartNode(0, s);
    }
    RoomServerSettings settings_;
};

TEST_F(ReconnectTest, ADroppedClientGetsItsSeatActorPropertiesAndObjectsBack) {
    Start(42400);
    Peer& a = Enter("a");
    Peer& b = Enter("b");
    Peer& c = Enter("c");
    b.client->SetLocalPlayerProperties({{"P", NetIntArray{1, 2, 3, 4, 5, 6, 7, 8, 9}}, {"N", std::string("#ff8800")}});
    b.client->Spawn("CatBody/Online_CatMiddle", glm::vec3(1, 0, 2), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(Until([&] { return a.rec.spawned.size() == 1 && c.rec.propUpdates.size() == 1; }));
    const int view = a.rec.spawned[0].viewId;

    b.client->DropLinkForTest();
    EXPECT_TRUE(b.client->Reconnecting());
    EXPECT_TRUE(b.client->InRoom());  // the room stays readable meanwhile
    ASSERT_TRUE(Until([&] { return b.rec.reconnected == 1; })) << NetCauseName(b.rec.disconnected.value_or(NetCause::None));

    EXPECT_EQ(b.client->LocalActor(), 2);
    EXPECT_EQ(b.rec.joined, 1);  // caught up, not joined again
    EXPECT_FALSE(b.rec.disconnected.has_value());
    ASSERT_NE(b.client->Player(2), nullptr);
    EXPECT_EQ(NetGet<NetIntArray>(b.client->Player(2)->props, "P"), (NetIntArray{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(b.client->Spawns().count(view), 1u);
    // The seat moved to the new connection: the service does not think it is away any more.
    ASSERT_TRUE(Until([&] { return a.rec.back.size() == 1; }, 3000));
    for (Peer* other : {&a, &c}) {
        EXPECT_TRUE(other->rec.left.empty());
        EXPECT_EQ(other->rec.back, std::vector<int>{2});
        EXPECT_EQ(other->client->Spawns().count(view), 1u);
        EXPECT_EQ(other->client->Players().size(), 3u);
    }
    // And it works as before: an update from it reaches the others.
    b.client->SetLocalPlayerProperties({{"H", 5}});
    EXPECT_TRUE(Until([&] { return c.rec.propUpdates.size() == 2; }));
    EXPECT_EQ(nodes[0]->Stats().seatsResumed, 1u);
}

TEST_F(ReconnectTest, AMasterThatGoesSilentIsReplacedAfterTheTimeoutAndComesBackAsAMember) {
    Start(42408);
    Peer& a = Enter("a");
    Peer& b = Enter("b");
    Peer& c = Enter("c");
    ASSERT_TRUE(a.client->IsMasterClient());
    a.frozen = true;  // as a killed or stopped process: no goodbye, no answer
    ASSERT_TRUE(Until([&] { return !b.rec.masters.empty() && !c.rec.masters.empty(); }, 5000));
    EXPECT_EQ(b.rec.masters, std::vector<int>{2});
    EXPECT_EQ(b.rec.away, std::vector<int>{1});
    EXPECT_TRUE(b.client->IsMasterClient());
    EXPECT_TRUE(b.rec.left.empty());

    a.frozen = false;  // it wakes, finds its link dead, and asks for its seat
    ASSERT_TRUE(Until([&] { return a.rec.reconnected == 1; }, 8000));
    EXPECT_EQ(a.client->LocalActor(), 1);
    EXPECT_EQ(a.client->MasterActor(), 2);
    EXPECT_FALSE(a.client->IsMasterClient());
    EXPECT_EQ(a.rec.masters, std::vector<int>{2});
}

TEST_F(ReconnectTest, ASeatNotClaimedInTimeIsGivenUpWithItsObjects) {
    Start(42416, /*seatHoldMs=*/700);
    Peer& a = Enter("a");
    NetSettings noRetry = ClientSettings(0);
    noRetry.reconnectMs = 0;
    Peer& b = Enter("b", 0, noRetry);
    b.client->Spawn("CatBody/Online_DogMiddle", glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(Until([&] { return a.rec.spawned.size() == 1; }));
    b.client->DropLinkForTest();
    EXPECT_EQ(b.rec.disconnected, NetCause::ServerTimeout);  // it does not try
    ASSERT_TRUE(Until([&] { return !a.rec.away.empty(); }, 4000));
    EXPECT_TRUE(a.rec.left.empty());
    ASSERT_TRUE(Until([&] { return !a.rec.left.empty(); }, 3000));
    EXPECT_EQ(a.rec.left, std::vector<int>{2});
    EXPECT_EQ(a.rec.despawned.size(), 1u);
    EXPECT_EQ(nodes[0]->Stats().seatsExpired, 1u);
    // The seat is free: the next one gets a new actor number.
    Peer& late = Enter("late");
    EXPECT_EQ(late.client->LocalActor(), 3);
}

TEST_F(ReconnectTest, EveryWayOutSaysWhy) {
    Start(42424);
    struct Case {
        const char* what;
        std::function<void(Peer&)> act;
        NetCause expected;
        int reconnectMs;
    };
    const std::vector<Case> cases = {
        {"the home button", [](Peer& p) { p.client->Disconnect(); }, NetCause::DisconnectByClient, 60000},
        {"the node restarted while the link was down",
         [this](Peer& p) {
             p.client->DropLinkForTest();
             KillNode(0);
             StartNode(0, settings_);
         },
         NetCause::SeatExpired, 60000},
        {"the node gone for longer than the client waits",
         [this](Peer& p) {
             KillNode(0);
             p.client->DropLinkForTest();
         },
         NetCause::ServerTimeout, 1500},
    };
    for (const Case& c : cases) {
        if (!nodes[0]) StartNode(0, settings_);
        NetSettings s = ClientSettings(0);
        s.reconnectMs = c.reconnectMs;
        Peer& p = Enter(c.what, 0, s);
        ASSERT_TRUE(p.client->InRoom()) << c.what;
        c.act(p);
        EXPECT_TRUE(Until([&] { return p.rec.disconnected.has_value(); }, 6000)) << c.what;
        EXPECT_EQ(p.rec.disconnected.value_or(NetCause::None), c.expected)
            << c.what << ": " << NetCauseName(p.rec.disconnected.value_or(NetCause::None));
        EXPECT_FALSE(p.client->InRoom()) << c.what;
    }
}

TEST_F(ReconnectTest, ASeatTokenOpensOnlyItsOwnersSeat) {
    Start(42432);
    Peer& a = Enter("a");
    Peer& b = Enter("b");
    const std::string token = b.client->SeatTokenForTest();
    ASSERT_EQ(token.size(), 32u);
    auto hello = [](const std::string& user, const std::string& resume) {
        MsgWriter w;
        w.Array(7);
        w.Int(static_cast<int>(NetMsg::Hello));
        w.Str("purrloft");
        w.Str("1");
        w.Str(user);
        w.Str("secret-of-" + user);
        w.Str("thief");
        w.Table({{"resume", resume}});
        return w.Bytes();
    };
    // Another user with the real token, and tokens of every wrong shape: none reaches a seat.
    const RoomServerStats before = nodes[0]->Stats();
    const std::uint32_t thieves = 90000;
    nodes[0]->HandleForTest(thieves, hello(std::string(32, '9'), token));
    nodes[0]->HandleForTest(thieves + 1, hello(std::string(32, '8'), std::string(32, 'f')));
    nodes[0]->HandleForTest(thieves + 2, hello(std::string(32, '7'), "NOT-HEX-" + std::string(24, 'x')));
    nodes[0]->HandleForTest(thieves + 3, hello(std::string(32, '6'), std::string(200, '0')));
    EXPECT_EQ(nodes[0]->Stats().refusals - before.refusals, 2u);
    EXPECT_EQ(nodes[0]->Stats().droppedMalformed - before.droppedMalformed, 2u);
    Settle(200);
    EXPECT_TRUE(a.rec.away.empty());
    EXPECT_TRUE(a.rec.back.empty());
    EXPECT_EQ(nodes[0]->Stats().seatsResumed, 0u);
    // The owner's token still works.
    b.client->DropLinkForTest();
    ASSERT_TRUE(Until([&] { return b.rec.reconnected == 1; }));
    EXPECT_EQ(b.client->LocalActor(), 2);
}

}  // namespace
}  // namespace purr::testing
