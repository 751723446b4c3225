// The shared lobby's matching, inside Redis: one join-random (a Lua script over the listed rooms,
// taking a seat) and the giving back of that seat, as the region grows, with every room but the
// newest full; and one node's beat. Starts a Redis of its own on 127.0.0.1:42590.
//
//   purrloft-bench --benchmark_filter=Lobby
#include <benchmark/benchmark.h>

#include <string>

#include "server/Lobby.h"
#include "tests/server/LocalRedis.h"

namespace {

using purr::server::Lobby;
using purr::server::LobbyRoom;
using purr::server::LobbySettings;

constexpr int kPort = 42590;

void BM_LobbyJoinRandomAndGiveBack(benchmark::State& state) {
    purr::testing::LocalRedis redis({.port = kPort, .password = ""});
    if (!redis.Up()) {
        state.SkipWithError("redis-server did not start");
        return;
    }
    LobbySettings ls;
    ls.port = kPort;
    ls.address = "127.0.0.1:1";
    ls.nodeTtlMs = 600000;  // one beat for the whole run
    Lobby node(ls);
    if (!node.Connect()) {
        state.SkipWithError("no lobby");
        return;
    }
    node.Beat(0, {});
    const int rooms = static_cast<int>(state.range(0));
    for (int i = 0; i < rooms; ++i) {
        LobbyRoom r{"room-" + std::to_string(i), 7, i + 1 < rooms ? 7 : 0, true, 0};
        node.ClaimRoom(r);
    }
    for (auto _ : state) {
        const auto seat = node.JoinRandom("bench-user", false);
        if (!seat) {
            state.SkipWithError("no seat found");
            return;
        }
        node.Release(seat->room, seat->ticket);
    }
    state.counters["rooms"] = rooms;
}
BENCHMARK(BM_LobbyJoinRandomAndGiveBack)->Arg(10)->Arg(400)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_LobbyBeat(benchmark::State& state) {
    purr::testing::LocalRedis redis({.port = kPort, .password = ""});
    if (!redis.Up()) {
        state.SkipWithError("redis-server did not start");
        return;
    }
    LobbySettings ls;
    ls.port = kPort;
    ls.address = "127.0.0.1:1";
    Lobby node(ls);
    node.Connect();
    for (auto _ : state) node.Beat(100, {});
}
BENCHMARK(BM_LobbyBeat)->Unit(benchmark::kMicrosecond);

}  // namespace
