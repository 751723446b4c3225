// purrloft-roomd — the room service for one region.
//
//   purrloft-roomd [--bind HOST] [--port N] [--region TOKEN] [--max-users N] [--users FILE]
//                  [--app ID] [--version V] [--peer-timeout-ms N] [--seat-hold-s N]
//                  [--lobby HOST:PORT] [--public HOST:PORT] [--quiet]
//
// With --lobby, the node joins the region's shared lobby in Redis (on this machine only; its
// password, if it has one, comes from $PURR_REDIS_PASSWORD). --public is where clients reach this
// node when it is not the bind address. Without --lobby the node serves on its own.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "server/RoomServer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Usage() {
    std::fputs(
        "usage: purrloft-roomd [--bind HOST] [--port N] [--region TOKEN] [--max-users N] [--users FILE]\n"
        "                      [--app ID] [--version V] [--peer-timeout-ms N] [--seat-hold-s N]\n"
        "                      [--lobby HOST:PORT] [--public HOST:PORT] [--quiet]\n",
        stderr);
    return 2;
}

bool ToInt(const char* s, int lo, int hi, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    purr::server::RoomServerSettings s;
    std::string publicAddress;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        int n = 0;
        if (a == "--quiet") {
            s.log = false;
        } else if (!hasValue) {
            return Usage();
        } else if (a == "--bind") {
            s.bindHost = argv[++i];
        } else if (a == "--port") {
            if (!ToInt(argv[++i], 0, 65535, n)) return Usage();
            s.port = static_cast<std::uint16_t>(n);
        } else if (a == "--region") {
            s.region = argv[++i];
        } else if (a == "--max-users") {
            if (!ToInt(argv[++i], 0, 1000000, n)) return Usage();
            s.maxUsers = n;
        } else if (a == "--users") {
            s.usersFile = argv[++i];
        } else if (a == "--app") {
            s.appId = argv[++i];
        } else if (a == "--version") {
            s.version = argv[++i];
        } else if (a == "--peer-timeout-ms") {
            if (!ToInt(argv[++i], 200, 600000, n)) return Usage();
            s.peerTimeoutMs = n;
        } else if (a == "--seat-hold-s") {
            if (!ToInt(argv[++i], 0, 3600, n)) return Usage();
            s.seatHoldMs = n * 1000;
        } else if (a == "--lobby") {
            const std::string hp = argv[++i];
            const auto colon = hp.rfind(':');
            if (colon == std::string::npos || !ToInt(hp.c_str() + colon + 1, 1, 65535, n)) return Usage();
            purr::server::LobbySettings l = s.lobby.value_or(purr::server::LobbySettings{});
            l.host = hp.substr(0, colon);
            l.port = n;
            // The lobby holds every seat of the region and has no business outside this machine.
            if (l.host != "127.0.0.1" && l.host != "localhost" && l.host != "::1") {
                std::fprintf(stderr, "purrloft-roomd: the lobby must be on this machine (127.0.0.1)\n");
                return 2;
            }
            s.lobby = l;
        } else if (a == "--public") {
            publicAddress = argv[++i];
        } else {
            return Usage();
        }
    }
    if (s.lobby && !publicAddress.empty()) s.lobby->address = publicAddress;
    purr::server::RoomServer server(s);
    std::string why;
    if (!server.Start(&why)) {
        std::fprintf(stderr, "purrloft-roomd: %s\n", why.c_str());
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop) server.Poll(10);
    return 0;
}
