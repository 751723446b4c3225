// The room service under load: N rooms of 7 bot clients, each sending its avatar's position at
// 10 Hz, the service on one thread (one core). Reported: the fan-out latency from a send to its
// arrival at the six others (p50, p99), next to a plain ENet relay that forwards the same packets
// to the same peers without reading them, so the cost of our own layer shows apart from ENet's.
//
//   purrloft-bench --benchmark_filter=Fanout
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/net/NetClient.h"
#include "server/RoomServer.h"

namespace {

using namespace purr::platform;
using Clock = std::chrono::steady_clock;

constexpr int kPerRoom = 7;
constexpr double kRunSeconds = 4.0;
constexpr double kHz = 10.0;

// Microseconds on the steady clock, which has no meaningful zero; they serve here only as
// differences between two readings in this one process, so sender and receiver share the same
// clock.
std::int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// Collects one entry per delivery, in microseconds. Report sorts the entries in place, so their
// order of arrival is lost once it has run.
struct LatencyLog {
    std::vector<std::int64_t> us;
    void Report(benchmark::State& state, int rooms) {
        std::sort(us.begin(), us.end());
        // Picks the entry at rank p without interpolating, the index cut down to a whole number:
        // with 1000 entries p99 reads index 989 (0.99 × 999 = 989.01). The empty check comes first
        // because size() - 1 would wrap round on an unsigned zero.
        auto pct = [&](double p) {
            return us.empty() ? 0.0 : static_cast<double>(us[static_cast<std::size_t>(p * (us.size() - 1))]);
        };
        state.counters["rooms"] = rooms;
        state.counters["p50_us"] = pct(0.50);
        state.counters["p99_us"] = pct(0.99);
        state.counters["deliveries"] = static_cast<double>(us.size());
    }
};

// One client that finds its own way into a room through its callbacks: connected, it tries a
// random room; if that fails it creates one; once joined it spawns its avatar, and the spawn
// callback supplies the view id that its syncs need.
struct Bot : NetListener {
    NetClient client;
    // Not owned; the log must outlive the bot.
    LatencyLog* log;
    bool joined = false;
    // 0 until the bot's own avatar has spawned; the send loop skips a bot whose view is still 0.
    int view = 0;
    // The client is handed this object's address, so a Bot must stay where it was built.
    Bot(NetSettings s, LatencyLog* l) : client(std::move(s)), log(l) { client.SetListener(this); }
    void OnConnectedToMaster() override { client.JoinRandomRoom(); }
    void OnJoinRandomFailed(int, const std::string&) override { client.CreateRoom({}); }
    void OnJoinedRoom() override {
        joined = true;
        client.Spawn("CatBody/Online_CatMiddle", glm::vec3(0), glm::quat(1, 0, 0, 0));
    }
    void OnSpawned(const NetSpawn& s) override {
        // Only a spawn owned by this bot's actor counts; another member's avatar must not replace
        // the view it sends under.
        if (s.owner == client.LocalActor()) view = s.viewId;
    }
    void OnSync(int, const glm::vec3& p, const glm::quat&, const NetTable&) override {
        // The send time rides in the position's x, as microseconds modulo ten seconds (exact in a float).
        const auto sent = static_cast<std::int64_t>(p.x);
        const auto now = NowUs() % 10'000'000;
        // Adding ten seconds before the modulo keeps the result right when the clock wraps between
        // send and arrival: sent 9,999,900 and now 150 gives -9,999,750 + 10,000,000 = 250 µs. A
        // delay of ten seconds or more would fold back to a small one.
        log->us.push_back((now - sent + 10'000'000) % 10'000'000);
    }
};

// The server polls on its own thread while this one drives every bot, so a measured delay also
// holds the wait until the receiving bot's turn in the service loop.
void BM_RoomFanout(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    for (auto _ : state) {
        purr::server::RoomServerSettings s;
        s.port = 0;
        s.log = false;
        s.maxUsers = rooms * kPerRoom + 10;
        purr::server::RoomServer server(s);
        if (!server.Start()) return state.SkipWithError("cannot listen");
        std::atomic<bool> stop{false};
        std::thread service([&] {
            while (!stop) server.Poll(1);
        });
        NetSettings ns;
        // Needs the server started: port 0 leaves the choice to the system, and the real number is
        // read back here.
        ns.regions["jp"] = "127.0.0.1:" + std::to_string(server.Port());
        LatencyLog log;
        // Held by pointer so that a growing vector never moves a Bot. Declared after the log, so
        // the bots are destroyed before it.
        std::vector<std::unique_ptr<Bot>> bots;
        // Rooms fill one at a time, so every room ends with seven.
        for (int i = 0; i < rooms * kPerRoom; ++i) {
            bots.push_back(std::make_unique<Bot>(ns, &log));
            Bot& b = *bots.back();
            char id[40];
            std::snprintf(id, sizeof id, "bot%08d", i);
            b.client.SetUserId(id, "a-long-enough-bot-secret");
            b.client.Connect();
            const auto until = Clock::now() + std::chrono::seconds(3);
            // Every bot made so far is serviced while the new one joins, since no other thread
            // drives them. After three seconds the loop moves on even if the bot has not got in.
            while (!(b.joined && b.view) && Clock::now() < until)
                for (auto& other : bots) other->client.Service();
        }
        // Drops whatever was logged while the rooms filled, leaving only the timed run.
        log.us.clear();
        const auto end = Clock::now() + std::chrono::duration<double>(kRunSeconds);
        auto next = Clock::now();
        while (Clock::now() < end) {
            if (Clock::now() >= next) {
                // Advances from the planned time, not from now, so a late pass does not lower the
                // rate: about 40 rounds in 4 s, which for 10 full rooms is 70 × 40 × 6 = 16,800
                // deliveries at most.
                next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kHz));
                for (auto& b : bots)
                    if (b->view)
                        b->client.SendSync(b->view, glm::vec3(static_cast<float>(NowUs() % 10'000'000), 0, 0),
                                           glm::quat(1, 0, 0, 0), {{"M", 0.5f}});
            }
            for (auto& b : bots) b->client.Service();
        }
        stop = true;
        // The thread uses server and stop by reference, so it must end before either goes out of
        // scope.
        service.join();
        log.Report(state, rooms);
    }
}
BENCHMARK(BM_RoomFanout)->Arg(10)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same traffic through a relay that only forwards: each group of seven peers hears each other.
void BM_EnetEchoFanout(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    const int clients = rooms * kPerRoom;
    for (auto _ : state) {
        enet_initialize();
        ENetAddress a{};
        enet_address_set_host(&a, "127.0.0.1");
        a.port = 0;
        ENetHost* relay = enet_host_create(&a, static_cast<std::size_t>(clients + 8), 2, 0, 0);
        if (!relay) return state.SkipWithError("cannot listen");
        ENetAddress bound{};
        // Reads back the port the system chose, for the clients to connect to.
        enet_socket_get_address(relay->socket, &bound);
        std::vector<ENetPeer*> members;
        // The relay thread alone touches members, and the main thread alone touches the log, so
        // stop is the only variable both use while running.
        std::atomic<bool> stop{false};
        std::thread service([&] {
            ENetEvent ev;
            while (!stop) {
                // Waits up to 1 ms for an event; a quiet millisecond ends the inner loop and lets
                // stop be checked.
                while (enet_host_service(relay, &ev, 1) > 0) {
                    if (ev.type == ENET_EVENT_TYPE_CONNECT) {
                        // The peer's index in members is stored in the pointer value itself, so
                        // there is no memory behind it to free.
                        ev.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(members.size()));
                        members.push_back(ev.peer);
                    } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                        const auto me = reinterpret_cast<std::uintptr_t>(ev.peer->data);
                        // Rounds down to the first member of the group: peer 16 gives 16 / 7 * 7 =
                        // 14, so it reaches 14 to 20 except itself. The check against
                        // members.size() below covers a group still filling.
                        const std::size_t group = me / kPerRoom * kPerRoom;
                        for (std::size_t i = group; i < group + kPerRoom && i < members.size(); ++i)
                            if (i != me) {
                                // Flags of 0 make the packet unreliable, so a lost one is not sent
                                // again and simply never enters the log.
                                ENetPacket* p = enet_packet_create(ev.packet->data, ev.packet->dataLength, 0);
                                enet_peer_send(members[i], 1, p);
                            }
                        // A received packet belongs to the receiver, who must destroy it; the
                        // copies sent on are separate packets.
                        enet_packet_destroy(ev.packet);
                    }
                }
            }
        });
        struct Peer {
            ENetHost* host;
            ENetPeer* peer;
            bool up = false;
        };
        std::vector<Peer> peers;
        for (int i = 0; i < clients; ++i) {
            // No address means a client-only host, here with room for a single peer, so each
            // client has its own socket.
            ENetHost* h = enet_host_create(nullptr, 1, 2, 0, 0);
            ENetAddress to = bound;
            to.host = a.host;
            Peer p{h, enet_host_connect(h, &to, 2, 0)};
            ENetEvent ev;
            const auto until = Clock::now() + std::chrono::seconds(3);
            while (!p.up && Clock::now() < until)
                if (enet_host_service(h, &ev, 1) > 0 && ev.type == ENET_EVENT_TYPE_CONNECT) p.up = true;
            peers.push_back(p);
        }
        LatencyLog log;
        const auto end = Clock::now() + std::chrono::duration<double>(kRunSeconds);
        auto next = Clock::now();
        ENetEvent ev;
        while (Clock::now() < end) {
            if (Clock::now() >= next) {
                next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kHz));
                for (Peer& p : peers) {
                    // About the size of one of our sync packets.
                    unsigned char bytes[48] = {};
                    // The full 64-bit time fits in the payload, so unlike the bots' float it needs
                    // no wrapping.
                    const std::int64_t t = NowUs();
                    std::memcpy(bytes, &t, sizeof t);
                    enet_peer_send(p.peer, 1, enet_packet_create(bytes, sizeof bytes, 0));
                }
            }
            // Servicing a host also sends what enet_peer_send has queued; the timeout of 0 keeps
            // one idle client from holding up the rest.
            for (Peer& p : peers)
                while (enet_host_service(p.host, &ev, 0) > 0)
                    if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                        std::int64_t t = 0;
                        std::memcpy(&t, ev.packet->data, sizeof t);
                        log.us.push_back(NowUs() - t);
                        enet_packet_destroy(ev.packet);
                    }
        }
        stop = true;
        // The relay host may be destroyed only after its thread has ended, as ENet hosts are not
        // made for use from two threads at once.
        service.join();
        for (Peer& p : peers) enet_host_destroy(p.host);
        enet_host_destroy(relay);
        log.Report(state, rooms);
    }
}
// One iteration spans setup and the whole timed run, so the result lies in the counters and not in
// the reported time. The room counts match BM_RoomFanout's, so the rows compare pairwise.
BENCHMARK(BM_EnetEchoFanout)->Arg(10)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
