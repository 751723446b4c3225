// purrloft-roomd-load: room nodes under load and under faults, as separate processes on this
// machine (loopback only), with a Redis of its own as their shared lobby.
//
//   1. starts Redis and N purrloft-roomd nodes on ports base, base+1.. (all in 42400-42599);
//   2. R bot clients create a room each, through the nodes in turn, then 6R more join at random:
//      every room must end with exactly 7 players;
//   3. every bot spawns its avatar and sends its position 10 times a second, stamped; the delay
//      from a send to its arrival at each of the six others gives the fan-out p50/p99, and the
//      nodes' CPU time over the same span gives the rooms held per core;
//   4. --kill-masters K: the master client of K rooms picked at random goes silent as a killed
//      process would; the time until every other member hears of its new master is measured
//      against the nodes' peer timeout and the bots' round trip;
//   5. --kill-node: one node is killed mid-room (SIGKILL) and started again on its port: the
//      rooms lost must be exactly that node's; every other room keeps all its players; every bot
//      of the dead node is told why it lost its seat.
//
//   purrloft-roomd-load --roomd PATH [--nodes 3] [--rooms 400] [--seconds 10] [--base-port 42540]
//                       [--threads 6] [--peer-timeout-ms 2000] [--kill-masters 0] [--kill-node]
// Exit 0 when every check held; the figures go to standard output.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/NetClient.h"
#include "tests/server/LocalRedis.h"

namespace {

using namespace purr::platform;
using Clock = std::chrono::steady_clock;

// One Swarm drives the bots through the phases: main hands it a step for each bot and an end test,
// and worker threads service the bots while main polls. The bots' callbacks write what they hear
// into plain fields, which main reads to decide when a phase is over and what to print. Listed and
// NodeOfInstance read the lobby from Redis and tie rooms to node processes. The order matters:
// Redis comes up before the nodes start, the nodes before the bots connect, and rooms are formed
// before positions are sent. Check counts failures in g_failures, which decides the final exit
// code.
constexpr int kPerRoom = 7;
constexpr double kHz = 10.0;

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}
std::int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

struct Options {
    std::string roomd;
    int nodes = 3;
    int rooms = 400;
    double seconds = 10;
    int basePort = 42540;
    int threads = 6;
    int peerTimeoutMs = 2000;
    int killMasters = 0;
    bool killNode = false;
};

// --- the nodes ---

struct Node {
    int port = 0;
    pid_t pid = -1;
};

pid_t StartNode(const Options& o, int port) {
    const pid_t pid = ::fork();
    // In the child, a successful execl never returns, so the strings only have to live until then.
    // If it fails, _exit ends the child without flushing the stdio buffers copied from the parent
    // or running its exit handlers. Redis sits on the base port itself, hence the lobby address.
    if (pid == 0) {
        const std::string p = std::to_string(port), lobby = "127.0.0.1:" + std::to_string(o.basePort),
                          timeout = std::to_string(o.peerTimeoutMs);
        ::execl(o.roomd.c_str(), o.roomd.c_str(), "--port", p.c_str(), "--lobby", lobby.c_str(), "--peer-timeout-ms",
                timeout.c_str(), "--max-users", "100000", "--quiet", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or parentheses, so fields
    // are counted from the last one. The text after it starts with the state, field 3 of the line,
    // which makes f[11] and f[12] fields 14 and 15: user and system time in clock ticks.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    std::vector<std::string> f;
    while (rest >> field) f.push_back(field);
    if (f.size() < 13) return 0;
    return (std::stod(f[11]) + std::stod(f[12])) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// --- the bots ---

struct Bot : NetListener {
    explicit Bot(NetSettings s, int n) : client(std::move(s)), index(n) {
        client.SetListener(this);
        const std::string id = std::to_string(n);
        // Pads the number on the left to 32 characters, so bot 17 gets 30 times 'b' and then "17".
        // The digits at the end keep the ids of different bots apart.
        client.SetUserId(std::string(32 - id.size(), 'b') + id, "secret-of-load-bot-" + id);
        client.SetNickName("bot" + id);
    }
    NetClient client;
    int index = 0;
    std::atomic<bool> frozen{false};
    bool ready = false, failed = false;
    int joined = 0;
    // Zero means that the bot's own avatar has not been announced yet; the sender in main sends
    // nothing until OnSpawned fills this in.
    int view = 0;
    std::optional<NetCause> cause;
    // Zero means that no switch has been heard since the last reset. Only the first one is
    // recorded, so main must clear this before it silences a master.
    std::int64_t masterSwitchMs = 0;
    std::int64_t nextSend = 0;
    std::atomic<std::int64_t> lastSendMs{0};
    // Stays null until the fan-out phase, and OnSync drops updates until then. It points into the
    // Swarm and is shared by the bots of one group.
    std::vector<std::int32_t>* latencies = nullptr;
    std::int64_t epochUs = 0;

    void OnConnectedToMaster() override { ready = true; }
    void OnJoinRandomFailed(int, const std::string&) override {
        failed = true;
        Answered();
    }
    void OnCreateRoomFailed(int, const std::string&) override {
        failed = true;
        Answered();
    }
    void OnJoinedRoom() override {
        ++joined;
        Answered();
    }
    void OnDisconnected(NetCause c) override {
        cause = c;
        Answered();
    }

    // Players arrive at a pace, as they would: a bounded number of requests on their way at once.
    bool Ask(std::atomic<int>& inFlight, int limit) {
        // fetch_add returns the count before the addition, so with a limit of 32 the bot that sees
        // 31 gets the last place, and one that sees 32 gives its increment back. A bot already
        // asking stops at the first test and never touches the counter, which is why only the
        // other case undoes it.
        if (asking || inFlight.fetch_add(1) >= limit) {
            if (!asking) --inFlight;
            return false;
        }
        asking = true;
        pacer = &inFlight;
        return true;
    }
    void Answered() {
        // A disconnect can come with no request on its way. Without this test it would give back a
        // place the bot never took, and the shared count would drift below the real number.
        if (!asking) return;
        asking = false;
        --*pacer;
    }
    bool asking = false;
    std::atomic<int>* pacer = nullptr;
    int tries = 0;
    void OnSpawned(const NetSpawn& s) override {
        if (s.owner == client.LocalActor()) view = s.viewId;
    }
    void OnMasterClientSwitched(int) override {
        if (!masterSwitchMs) masterSwitchMs = NowMs();
    }
    void OnSync(int, const glm::vec3&, const glm::quat&, const NetTable& anim) override {
        if (!latencies) return;
        if (const auto t = NetGet<std::int32_t>(anim, "t")) {
            // Stamped in tenths of a millisecond since the run's start, to fit 32 bits.
            const std::int64_t sent = epochUs + static_cast<std::int64_t>(*t) * 100;
            // Kept in microseconds. The stamp was cut down to tenths of a millisecond, so a delay
            // can read up to 100 us too long: sent at 12345 us it carries 123, and an arrival at
            // 13000 us counts as 700 instead of 655.
            latencies->push_back(static_cast<std::int32_t>(NowUs() - sent));
        }
    }
};

// Bots split over threads; each thread services its own bots and nothing else.
class Swarm {
public:
    explicit Swarm(int threads) : lat_(threads) {
        for (int t = 0; t < threads; ++t) groups_.emplace_back();
    }

    Bot& Add(NetSettings s) {
        const int n = static_cast<int>(all_.size());
        // The bots live behind unique_ptr because their addresses must hold while the vector
        // grows: groups_ keeps raw pointers, and each client was given its Bot as listener.
        all_.push_back(std::make_unique<Bot>(std::move(s), n));
        Bot* b = all_.back().get();
        groups_[n % groups_.size()].push_back(b);
        return *b;
    }

    // Runs `step` for every bot on its own thread until `done` says so or `ms` pass.
    bool Run(const std::function<void(Bot&)>& step, const std::function<bool()>& done, int ms) {
        // Threads are started for each call and joined before it returns, so between two runs main
        // can touch the bots without a worker beside it, but nobody services them either. `done`
        // runs on the calling thread while the workers are busy. A `done` that always says false
        // makes a phase of fixed length, and the false result then means nothing.
        std::atomic<bool> stop{false};
        std::vector<std::thread> ts;
        for (std::size_t g = 0; g < groups_.size(); ++g)
            ts.emplace_back([&, g] {
                while (!stop) {
                    for (Bot* b : groups_[g]) {
                        if (b->frozen) continue;
                        b->client.Service();
                        step(*b);
                    }
                    // Keeps the threads from spinning. An arrival is noticed only when its bot is
                    // serviced again, so this pause and the length of a pass over the group are
                    // part of the measured delays.
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                }
            });
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        bool ok = false;
        while (Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (done()) {
                ok = true;
                break;
            }
        }
        stop = true;
        for (auto& t : ts) t.join();
        return ok;
    }

    std::vector<std::unique_ptr<Bot>>& All() { return all_; }
    // Uses the same remainder as Add, so each vector belongs to one group and is filled from the
    // thread that services it; that is why it has no lock. The two must change together.
    std::vector<std::int32_t>* Latencies(std::size_t bot) { return &lat_[bot % groups_.size()]; }
    std::vector<std::int32_t> AllLatencies() {
        std::vector<std::int32_t> out;
        for (auto& l : lat_) out.insert(out.end(), l.begin(), l.end());
        return out;
    }
    void ClearLatencies() {
        for (auto& l : lat_) l.clear();
    }

private:
    std::vector<std::unique_ptr<Bot>> all_;
    std::vector<std::vector<Bot*>> groups_;
    std::vector<std::vector<std::int32_t>> lat_;
};

// --- checks and figures ---

int g_failures = 0;
void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++g_failures;
}

double Pct(std::vector<std::int32_t> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Takes the sample at the rounded-down rank, without interpolation, and turns microseconds
    // into milliseconds. With 200 samples, p 0.99 gives 0.99 * 199 = 197.01, so index 197 of the
    // sorted values.
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))] / 1000.0;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Room name -> node instance, as the lobby lists them.
std::map<std::string, std::string> Listed(purr::testing::LocalRedis& redis) {
    std::map<std::string, std::string> out;
    // Command joins the reply with spaces and Words splits it again, so this relies on room names
    // without white space. An empty list gives an empty string and so an empty map.
    for (const std::string& room : Words(redis.Command({"ZRANGE", "purr:jp:rooms", "0", "-1"})))
        out[room] = redis.Command({"HGET", "purr:jp:room:" + room, "node"});
    return out;
}

std::map<std::string, int> NodeOfInstance(purr::testing::LocalRedis& redis, const std::vector<Node>& nodes) {
    // The lobby knows each instance's address; the address gives the node.
    std::map<std::string, int> out;
    const std::vector<std::string> f = Words(redis.Command({"HGETALL", "purr:jp:nodes"}));
    for (std::size_t i = 0; i + 1 < f.size(); i += 2)
        for (std::size_t n = 0; n < nodes.size(); ++n)
            if (f[i + 1] == "127.0.0.1:" + std::to_string(nodes[n].port)) out[f[i]] = static_cast<int>(n);
    return out;
}

int Usage() {
    std::fputs(
        "usage: purrloft-roomd-load --roomd PATH [--nodes N] [--rooms R] [--seconds S] [--base-port P]\n"
        "                           [--threads T] [--peer-timeout-ms MS] [--kill-masters K] [--kill-node]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the option's value, or gives null at the end of the line, which leads to
        // Usage. --kill-node takes no value and is tested before this is called; otherwise it
        // would swallow the next word.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--kill-node") {
            o.killNode = true;
        } else if (!(v = next())) {
            return Usage();
        } else if (a == "--roomd") {
            o.roomd = v;
        } else if (a == "--nodes") {
            o.nodes = std::atoi(v);
        } else if (a == "--rooms") {
            o.rooms = std::atoi(v);
        } else if (a == "--seconds") {
            o.seconds = std::atof(v);
        } else if (a == "--base-port") {
            o.basePort = std::atoi(v);
        } else if (a == "--threads") {
            o.threads = std::atoi(v);
        } else if (a == "--peer-timeout-ms") {
            o.peerTimeoutMs = std::atoi(v);
        } else if (a == "--kill-masters") {
            o.killMasters = std::atoi(v);
        } else {
            return Usage();
        }
    }
    // Redis takes the base port and the nodes the ones after it, so base + nodes is the highest
    // port in use: 42543 with the defaults.
    if (o.roomd.empty() || o.nodes < 1 || o.nodes > 16 || o.rooms < 1 || o.rooms > 1000 || o.threads < 1 ||
        o.basePort < 42400 || o.basePort + o.nodes > 42599)
        return Usage();
    // Every bot has its own socket.
    rlimit fds{};
    getrlimit(RLIMIT_NOFILE, &fds);
    // The default run has 400 * 7 = 2800 bots, more than the common soft limit of 1024
    // descriptors. This has to come before the forks below, because child processes inherit the
    // limit and the nodes need a socket for each player too.
    fds.rlim_cur = fds.rlim_max;
    setrlimit(RLIMIT_NOFILE, &fds);

    purr::testing::LocalRedis redis({.port = o.basePort, .password = ""});
    if (!redis.Up()) {
        std::printf("FAIL Redis did not start on %d\n", o.basePort);
        return 1;
    }
    std::vector<Node> nodes(o.nodes);
    for (int n = 0; n < o.nodes; ++n) {
        nodes[n].port = o.basePort + 1 + n;
        nodes[n].pid = StartNode(o, nodes[n].port);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // bound, in the lobby, beating
    auto settingsFor = [&](int node) {
        NetSettings s;
        s.regions["jp"] = "127.0.0.1:" + std::to_string(nodes[node].port);
        s.connectTimeoutMs = 4000;
        s.peerTimeoutMs = o.peerTimeoutMs;
        return s;
    };

    Swarm swarm(o.threads);
    const int total = o.rooms * kPerRoom;
    // A bot's index equals i, and the first o.rooms bots become the creators, so the remainder
    // spreads the rooms evenly: 400 rooms over 3 nodes make 134, 133 and 133.
    for (int i = 0; i < total; ++i) swarm.Add(settingsFor(i % o.nodes)).client.Connect();
    auto& bots = swarm.All();
    const auto t0 = Clock::now();
    // Creators first, one room each; then everyone else joins at random.
    std::atomic<int> asked{0};
    std::atomic<int> inFlight{0};
    constexpr int kInFlight = 32;
    bool formed = swarm.Run(
        [&](Bot& b) {
            if (b.index < o.rooms && b.ready && b.joined == 0 && !b.failed && b.client.IsConnectedAndReady() &&
                b.Ask(inFlight, kInFlight)) {
                b.client.CreateRoom({});
                ++asked;
            }
        },
        [&] {
            int n = 0;
            // A creator that lost its connection counts as settled too; otherwise one dropped bot
            // would hold the phase until its timeout.
            for (int r = 0; r < o.rooms; ++r) n += bots[r]->joined > 0 || bots[r]->cause;
            return n == o.rooms;
        },
        60000);
    (void)formed;
    // The first run's result is dropped on purpose: a creator without a room shows in the counts
    // checked below. Creators already seated have `joined` set and ask for nothing here. The pace
    // counter is the same as before, so requests still on their way from the first run keep their
    // places.
    formed = swarm.Run(
        [&](Bot& b) {
            if (b.ready && b.joined == 0 && !b.failed && b.client.IsConnectedAndReady() && b.Ask(inFlight, kInFlight))
                b.client.JoinRandomRoom();
        },
        [&] {
            int n = 0;
            for (auto& b : bots) n += b->joined > 0 || b->failed || b->cause;
            return n == total;
        },
        120000);
    const double formSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    std::map<std::string, int> sizes;
    int failed = 0, dropped = 0;
    for (auto& b : bots) {
        if (b->joined) ++sizes[b->client.RoomName()];
        failed += b->failed;
        dropped += b->cause.has_value();
    }
    int full = 0;
    for (const auto& [room, n] : sizes) full += n == kPerRoom;
    std::printf("formed %zu rooms from %d bots over %d nodes in %.1f s\n", sizes.size(), total, o.nodes, formSeconds);
    Check(formed && failed == 0 && dropped == 0 && static_cast<int>(sizes.size()) == o.rooms && full == o.rooms,
          "every room holds exactly " + std::to_string(kPerRoom) + " players (" + std::to_string(full) + " of " +
              std::to_string(o.rooms) + " full, " + std::to_string(failed) + " bots found no seat, " +
              std::to_string(dropped) + " lost their connection)");
    {
        std::map<int, int> perNode;
        const auto inst = NodeOfInstance(redis, nodes);
        // Rooms whose instance is not in the lobby's table of nodes are counted under -1, so they
        // show in the printed line instead of vanishing.
        for (const auto& [room, node] : Listed(redis)) ++perNode[inst.count(node) ? inst.at(node) : -1];
        std::printf("rooms per node:");
        for (const auto& [n, c] : perNode) std::printf(" node%d=%d", n, c);
        std::printf("\n");
    }

    // --- steady fan-out ---
    const std::int64_t epoch = NowUs();
    for (std::size_t i = 0; i < bots.size(); ++i) {
        bots[i]->latencies = swarm.Latencies(i);
        bots[i]->epochUs = epoch;
        bots[i]->client.Spawn("CatBody/Online_CatMiddle", glm::vec3(0), glm::quat(1, 0, 0, 0));
    }
    // The fixed seed makes the shuffle repeatable for the same number of rooms; which rooms it
    // hits still depends on their names.
    std::mt19937 rng(22);
    auto sender = [&](Bot& b) {
        if (!b.view || !b.client.InRoom()) return;
        const std::int64_t now = NowMs();
        if (now < b.nextSend) return;
        // The next send is counted from when this one was due, not from when it happened, so small
        // delays do not lower the rate. A send due at 5100 ms but made at 5103 puts the next at
        // 5200, not 5203.
        b.nextSend = (b.nextSend ? b.nextSend : now) + static_cast<std::int64_t>(1000 / kHz);
        const auto t = static_cast<std::int32_t>((NowUs() - epoch) / 100);
        b.client.SendSync(b.view, glm::vec3(0.1f * static_cast<float>(t % 100), 0, 0), glm::quat(1, 0, 0, 0),
                          {{"t", t}});
        b.lastSendMs = now;
    };
    swarm.Run(sender, [] { return false; }, 1500);  // spawns arrive, sends settle
    // Deliveries from the settling run must not count, since `expected` below covers only the
    // measured span.
    swarm.ClearLatencies();
    std::vector<double> cpu0;
    for (auto& n : nodes) cpu0.push_back(CpuSeconds(n.pid));
    const auto s0 = Clock::now();
    swarm.Run(sender, [] { return false; }, static_cast<int>(o.seconds * 1000));
    const double wall = std::chrono::duration<double>(Clock::now() - s0).count();
    double cores = 0;
    // CPU seconds used over the span, divided by its length, summed over the nodes. Three nodes
    // using 1.5 s each in 10 s make 0.45 cores, and 400 rooms then give 889 rooms per core.
    for (std::size_t n = 0; n < nodes.size(); ++n) cores += (CpuSeconds(nodes[n].pid) - cpu0[n]) / wall;
    const auto lat = swarm.AllLatencies();
    // Each update should reach the six others in the room. With 2800 bots, 10 updates a second and
    // 10 s, that is 1,680,000 deliveries, and the check below wants more than 1,512,000.
    const double expected = static_cast<double>(total) * kHz * wall * (kPerRoom - 1);
    std::printf("fan-out: %zu deliveries in %.1f s (%.1f%% of those sent), p50 %.2f ms, p99 %.2f ms\n", lat.size(), wall,
                100.0 * static_cast<double>(lat.size()) / expected, Pct(lat, 0.50), Pct(lat, 0.99));
    std::printf("nodes used %.2f cores for %d rooms: %.0f rooms per core (%d updates/s in, %d out)\n", cores, o.rooms,
                cores > 0 ? o.rooms / cores : 0.0, static_cast<int>(total * kHz),
                static_cast<int>(total * kHz * (kPerRoom - 1)));
    Check(lat.size() > expected * 0.9, "at least 90% of the position updates arrived");

    // --- master clients killed at random ---
    if (o.killMasters > 0) {
        std::map<std::string, std::vector<Bot*>> byRoom;
        for (auto& b : bots)
            if (b->client.InRoom()) byRoom[b->client.RoomName()].push_back(b.get());
        std::vector<std::string> names;
        for (auto& [n, v] : byRoom) names.push_back(n);
        std::shuffle(names.begin(), names.end(), rng);
        // Asking for more masters than there are rooms simply takes every room.
        names.resize(std::min<std::size_t>(names.size(), static_cast<std::size_t>(o.killMasters)));
        std::vector<std::pair<Bot*, std::vector<Bot*>>> victims;
        int rtt = 0, rttN = 0;
        for (const std::string& n : names) {
            Bot* master = nullptr;
            std::vector<Bot*> rest;
            // The master has to be known before the second pass, which gathers the others and
            // clears their switch time so that only the coming change counts. A room where no bot
            // calls itself master is not used as a victim.
            for (Bot* b : byRoom[n])
                if (b->client.IsMasterClient()) master = b;
            for (Bot* b : byRoom[n])
                if (b != master) {
                    rest.push_back(b);
                    b->masterSwitchMs = 0;
                    rtt += b->client.RoundTripMs();
                    ++rttN;
                }
            if (master) victims.emplace_back(master, rest);
        }
        const std::int64_t killed = NowMs();
        // Freezing skips both Service and the step for this bot and announces nothing, so the node
        // has to notice the silence by itself.
        for (auto& [m, rest] : victims) m->frozen = true;
        // Waits until the slowest member has heard. With the default peer timeout of 2000 ms the
        // limit is 4 * 2000 + 10000 = 18 s.
        const bool switched = swarm.Run(
            sender,
            [&] {
                for (auto& [m, rest] : victims)
                    for (Bot* b : rest)
                        if (!b->masterSwitchMs) return false;
                return true;
            },
            o.peerTimeoutMs * 4 + 10000);
        std::vector<double> firsts, lasts, sinceLast;
        for (auto& [m, rest] : victims) {
            std::int64_t first = 0, last = 0;
            for (Bot* b : rest) {
                // Members that never heard of a switch are left out of the times; they make
                // `switched` false and fail the check instead.
                if (!b->masterSwitchMs) continue;
                first = first ? std::min(first, b->masterSwitchMs) : b->masterSwitchMs;
                last = std::max(last, b->masterSwitchMs);
            }
            firsts.push_back((first - killed) / 1000.0);
            lasts.push_back((last - killed) / 1000.0);
            // The last update may have gone out well before the freeze, so this figure starts from
            // traffic instead of from the kill. With an update at 9940 ms, the freeze at 10000 and
            // the last member told at 12050, it reads 2.11 s where `lasts` reads 2.05 s.
            sinceLast.push_back((last - m->lastSendMs) / 1000.0);
        }
        std::sort(lasts.begin(), lasts.end());
        std::sort(sinceLast.begin(), sinceLast.end());
        const double mean = rttN ? static_cast<double>(rtt) / rttN : 0;
        std::printf(
            "masters killed in %zu rooms: new master known to every member after %.2f s (median) .. %.2f s (worst); "
            "node peer timeout %.2f s, bot round trip %.1f ms\n",
            victims.size(), lasts.empty() ? 0 : lasts[lasts.size() / 2], lasts.empty() ? 0 : lasts.back(),
            o.peerTimeoutMs / 1000.0, mean);
        if (!sinceLast.empty())
            std::printf("  counted from the master's last position update: %.2f s (median) .. %.2f s (worst)\n",
                        sinceLast[sinceLast.size() / 2], sinceLast.back());
        Check(switched, "every room of a killed master has a new one");
        for (auto& [m, rest] : victims) {
            m->client.DropLinkForTest();  // it stays dead: no coming back
            m->frozen = true;
        }
    }

    // --- a node killed mid-room and started again ---
    if (o.killNode) {
        const int victim = o.nodes - 1;
        const auto inst = NodeOfInstance(redis, nodes);
        const auto before = Listed(redis);
        std::set<std::string> doomed, kept;
        // A room counts as doomed only when its instance is known to be the victim. One with an
        // unknown instance lands in `kept`, so it has to survive.
        for (const auto& [room, node] : before) (inst.count(node) && inst.at(node) == victim ? doomed : kept).insert(room);
        std::map<std::string, int> keptPlayers;
        for (auto& b : bots)
            if (!b->frozen && b->client.InRoom() && kept.count(b->client.RoomName())) ++keptPlayers[b->client.RoomName()];
        ::kill(nodes[victim].pid, SIGKILL);
        ::waitpid(nodes[victim].pid, nullptr, 0);
        const std::int64_t killedAt = NowMs();
        std::map<std::string, std::string> after;
        swarm.Run(sender,
                  [&] {
                      // The end test runs on the calling thread, so the Redis connection is used
                      // from one thread only. The last listing stays in `after` and is what the
                      // checks below compare.
                      after = Listed(redis);
                      for (const std::string& d : doomed)
                          if (after.count(d)) return false;
                      return true;
                  },
                  20000);
        const double forgotten = (NowMs() - killedAt) / 1000.0;
        // Started only once the lobby has dropped the doomed rooms or 20 s have passed, so
        // `forgotten` is measured without the new process. The new pid replaces the old one
        // because the shutdown at the end signals whatever stands here.
        nodes[victim].pid = StartNode(o, nodes[victim].port);
        const std::int64_t restartedAt = NowMs();
        std::atomic<int> retries{0};
        std::set<Bot*> orphans;
        // Masters frozen earlier are left out: nobody services them, so they would never report a
        // cause and the wait below would run its full 30 s.
        for (auto& b : bots)
            if (!b->frozen && doomed.count(b->client.RoomName())) orphans.insert(b.get());
        swarm.Run(sender,
                  [&] {
                      for (Bot* b : orphans)
                          if (!b->cause) return false;
                      return true;
                  },
                  30000);
        std::map<NetCause, int> causes;
        // A bot that was told nothing is filed under None, and the check below fails if that entry
        // exists.
        for (Bot* b : orphans) ++causes[b->cause.value_or(NetCause::None)];
        int lost = 0;
        for (const std::string& k : kept) lost += !after.count(k);
        std::map<std::string, int> keptNow;
        // A client still trying to get back does not count as holding its seat, so a kept room
        // with such a player differs from the count taken before the kill.
        for (auto& b : bots)
            if (!b->frozen && b->client.InRoom() && !b->client.Reconnecting() && kept.count(b->client.RoomName()))
                ++keptNow[b->client.RoomName()];
        std::printf("node %d killed holding %zu of %zu rooms: %zu rooms gone from the lobby after %.1f s, %d others lost\n",
                    victim, doomed.size(), before.size(), before.size() - after.size() + 0, forgotten, lost);
        std::printf("its %zu players were told:", orphans.size());
        for (const auto& [c, n] : causes) std::printf(" %s=%d", NetCauseName(c), n);
        std::printf("\n");
        // Both halves are needed: `lost` finds a kept room that is missing, while the size finds a
        // doomed room still listed or a new one. With 267 kept rooms, exactly those 267 must
        // remain.
        Check(lost == 0 && after.size() == kept.size(), "only the dead node's rooms are lost");
        Check(keptNow == keptPlayers, "every room elsewhere keeps every player");
        Check(causes.count(NetCause::None) == 0, "every player of the dead node is told why");
        // The restarted node takes new rooms again.
        std::vector<Bot*> again(orphans.begin(), orphans.end());
        for (std::size_t i = 0; i < again.size(); ++i) {
            Bot* b = again[i];
            // Puts back the fields the step below tests, as for a new bot. A cause left over from
            // the kill would trigger the retry branch at once and use up one of the three tries.
            b->cause.reset();
            b->ready = b->failed = false;
            b->joined = 0;
            b->view = 0;
            b->client.Connect();
        }
        const bool back = swarm.Run(
            [&](Bot& b) {
                // Bots of the other nodes go on sending, so the restarted node's players come back
                // while the rest is under load.
                if (!orphans.count(&b)) return sender(b);
                if (b.cause && !b.joined && b.tries < 3) {
                    // "Unable to connect.": the player presses the button again.
                    ++b.tries;
                    ++retries;
                    b.cause.reset();
                    b.ready = b.failed = false;
                    b.client.Connect();
                    return;
                }
                if (b.ready && !b.joined && b.client.IsConnectedAndReady() && b.Ask(inFlight, kInFlight)) {
                    // Set by a refused join or a refused creation; the next request is then a
                    // creation, so players are not stuck when no open room is left to join.
                    if (b.failed) {
                        b.failed = false;
                        b.client.CreateRoom({});
                    } else {
                        b.client.JoinRandomRoom();
                    }
                }
            },
            [&] {
                for (Bot* b : orphans)
                    if (!b->joined) return false;
                return true;
            },
            30000);
        std::printf("after the restart, its players are all in rooms again after %.1f s (%d tried again)\n",
                    (NowMs() - restartedAt) / 1000.0, retries.load());
        Check(back, "the players of the dead node find rooms again after its restart");
    }

    for (auto& b : bots) b->frozen = true;
    // This destroys the bots while the swarm's groups still hold raw pointers to them, so no Run
    // may follow. The clients go before the nodes are stopped.
    bots.clear();
    for (auto& n : nodes) {
        ::kill(n.pid, SIGTERM);
        ::waitpid(n.pid, nullptr, 0);
    }
    std::printf("%s\n", g_failures ? "FAILED" : "PASSED");
    return g_failures ? 1 : 0;
}
