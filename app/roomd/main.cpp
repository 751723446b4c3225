// purrloft-roomd — the room service for one region.
//
//   purrloft-roomd [--bind HOST] [--port N] [--region TOKEN] [--max-users N] [--users FILE]
//                  [--app ID] [--version V] [--quiet]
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
        "                      [--app ID] [--version V] [--quiet]\n",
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
        } else {
            return Usage();
        }
    }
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
