// Room nodes and clients pumped together in the test's thread, over loopback: every node on its
// own port of the block a test is given (42400-42599), every client recording what it is told.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/NetClient.h"
#include "platform/net/Wire.h"
#include "server/RoomServer.h"

namespace purr::testing {

using namespace purr::platform;
using purr::server::LobbySettings;
using purr::server::RoomServer;
using purr::server::RoomServerSettings;
using purr::server::RoomServerStats;

// Runs servers and clients cooperatively on one thread, so nothing needs locks. StartNode and
// AddPeer only set things going; Until then moves them on, polling the nodes and servicing the
// clients pass after pass. Callbacks raised while a client is serviced land in its Recorder, and
// tests wait on those counters and lists through the predicate given to Until. Enter chains these
// steps, so the node it goes through must be started first.
struct Recorder : NetListener {
    bool ready = false;
    int joined = 0;
    int joinRandomFailed = 0;
    int createFailed = 0;
    int reconnecting = 0;
    int reconnected = 0;
    // Empty until a disconnect is reported; a later one overwrites the cause.
    std::optional<NetCause> disconnected;
    std::vector<int> entered, left, away, back, masters;
    std::vector<std::pair<int, NetTable>> propUpdates;
    std::vector<NetSpawn> spawned;
    std::vector<int> despawned;

    void OnConnectedToMaster() override { ready = true; }
    void OnJoinRandomFailed(int, const std::string&) override { ++joinRandomFailed; }
    void OnCreateRoomFailed(int, const std::string&) override { ++createFailed; }
    void OnJoinedRoom() override { ++joined; }
    void OnDisconnected(NetCause c) override { disconnected = c; }
    void OnPlayerEnteredRoom(const NetPlayer& p) override { entered.push_back(p.actor); }
    void OnPlayerLeftRoom(const NetPlayer& p) override { left.push_back(p.actor); }
    void OnPlayerAway(const NetPlayer& p) override { away.push_back(p.actor); }
    void OnPlayerBack(const NetPlayer& p) override { back.push_back(p.actor); }
    void OnMasterClientSwitched(int a) override { masters.push_back(a); }
    void OnPlayerPropertiesUpdate(const NetPlayer& p, const NetTable& t) override { propUpdates.emplace_back(p.actor, t); }
    void OnSpawned(const NetSpawn& s) override { spawned.push_back(s); }
    void OnDespawned(int v) override { despawned.push_back(v); }
    void OnReconnecting(NetCause) override { ++reconnecting; }
    void OnReconnected() override { ++reconnected; }
};

// The client is given a raw pointer to rec, so rec is declared first and thus destroyed last.
struct Peer {
    Recorder rec;
    std::unique_ptr<NetClient> client;
    bool frozen = false;  // not serviced at all, as a process that was stopped or killed
};

class NodeHarness : public ::testing::Test {
protected:
    // Ports base+1.. are the nodes'; base itself is left for a Redis.
    void UsePorts(int base) { base_ = base; }
    int RedisPort() const { return base_; }

    // With base 42400, index 0 listens on 42401 and index 1 on 42402. PURR_TEST_LOG turns logging
    // on by being set at all, even to an empty value.
    RoomServerSettings NodeSettings(int index) const {
        RoomServerSettings s;
        s.port = static_cast<std::uint16_t>(base_ + 1 + index);
        s.log = std::getenv("PURR_TEST_LOG") != nullptr;
        return s;
    }

    LobbySettings Shared() const {
        LobbySettings l;
        l.port = RedisPort();
        return l;
    }

    // Reusing an index destroys the old server before the new one starts, so references to the old
    // one dangle. A failed start is recorded but the node is still returned.
    RoomServer& StartNode(int index, RoomServerSettings s) {
        // Starting index 2 first leaves slots 0 and 1 null, which Until skips.
        if (nodes.size() <= static_cast<std::size_t>(index)) nodes.resize(index + 1);
        nodes[index] = std::make_unique<RoomServer>(s);
        std::string why;
        EXPECT_TRUE(nodes[index]->Start(&why)) << why;
        return *nodes[index];
    }

    // Gone at once, without a word to anyone: as a killed process.
    void KillNode(int index) { nodes[index].reset(); }

    // Both timeouts are shorter than Until's default 4000 ms, so one can run out within a single
    // wait.
    NetSettings ClientSettings(int node) const {
        NetSettings s;
        s.regions["jp"] = "127.0.0.1:" + std::to_string(base_ + 1 + node);
        s.connectTimeoutMs = 1500;
        s.peerTimeoutMs = 1500;
        return s;
    }

    // The listener is set before Connect so that no callback is missed. The returned reference
    // survives later additions, because the vector holds pointers.
    Peer& AddPeer(const std::string& name, NetSettings settings) {
        auto p = std::make_unique<Peer>();
        p->client = std::make_unique<NetClient>(std::move(settings));
        p->client->SetListener(&p->rec);
        p->client->SetNickName(name);
        const std::string n = std::to_string(peers.size());
        // Pads to 32 characters: peer 0 gets 31 letters and "0", peer 12 gets 30 and "12".
        const std::string id = std::string(32 - n.size(), 'a') + n;
        p->client->SetUserId(id, "secret-of-" + id);
        p->client->Connect();
        peers.push_back(std::move(p));
        return *peers.back();
    }

    // The predicate is tested after each full pass, so with ms at 0 it is never asked and the
    // result is false.
    bool Until(const std::function<bool()>& done, int ms = 4000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            for (auto& n : nodes)
                if (n) n->Poll(0);
            for (auto& p : peers)
                if (!p->frozen) p->client->Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    }

    // The predicate never holds, so pumping lasts the whole time; use it to show that something
    // does not happen.
    void Settle(int ms) {
        Until([] { return false; }, ms);
    }

    // Connects through `node`, joins a random room or creates one, as the game does.
    Peer& Enter(const std::string& name, int node = 0, NetSettings settings = {}) {
        // Settings without regions are replaced whole, other fields included; with regions, `node`
        // is ignored.
        if (settings.regions.empty()) settings = ClientSettings(node);
        Peer& p = AddPeer(name, settings);
        EXPECT_TRUE(Until([&] { return p.rec.ready; })) << name;
        p.client->JoinRandomRoom();
        EXPECT_TRUE(Until([&] { return p.rec.joined > 0 || p.rec.joinRandomFailed > 0; })) << name;
        // Still zero after a failed random join, or after a timeout, which has already been
        // recorded as a failure.
        if (p.rec.joined == 0) {
            p.client->CreateRoom({});
            EXPECT_TRUE(Until([&] { return p.rec.joined > 0; })) << name;
        }
        return p;
    }

    int base_ = 42400;
    std::vector<std::unique_ptr<RoomServer>> nodes;
    // Declared after nodes, so clients are destroyed while the remaining servers still exist.
    std::vector<std::unique_ptr<Peer>> peers;
};

}  // namespace purr::testing
