// libFuzzer target: any bytes a connected client may send, into the room service's decoder and
// handlers, after a valid hello and a room of its own. Built and run by scripts/fuzz-roomd.sh.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/Wire.h"
#include "server/RoomServer.h"

namespace {

purr::server::RoomServer& Server() {
    static std::unique_ptr<purr::server::RoomServer> server = [] {
        purr::server::RoomServerSettings s;
        s.log = false;
        s.messagesPerSecond = 0;
        auto srv = std::make_unique<purr::server::RoomServer>(s);
        for (std::uint32_t id = 1; id <= 2; ++id) {
            purr::platform::MsgWriter hello;
            hello.Array(6);
            hello.Int(1);
            hello.Str("purrloft");
            hello.Str("1");
            hello.Str("fuzz" + std::to_string(id));
            hello.Str("a-long-enough-secret");
            hello.Str("fuzz");
            srv->HandleForTest(id, hello.Bytes());
            purr::platform::MsgWriter join;
            join.Array(1);
            join.Int(id == 1 ? 3 : 2);
            if (id == 1) {
                join.Clear();
                join.Array(6);
                join.Int(3);
                join.Str("");
                join.Int(7);
                join.Bool(true);
                join.Bool(true);
                join.Bool(true);
            }
            srv->HandleForTest(id, join.Bytes());
        }
        return srv;
    }();
    return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks which of the two clients sends the rest.
    Server().HandleForTest(1 + (data[0] & 1), std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    purr::platform::MsgParse(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
