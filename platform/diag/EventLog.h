// platform/diag — a record of what the game showed or played (effects, voices, music, toasts,
// messages, analytics, adverts), for the sim's dump and for tests. Cheap enough to stay on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace purr::platform {

struct LoggedEvent {
    double t;          // game time in seconds
    std::string kind;  // "effect", "voice", "music", "toast", "message", "analytics", "ad",
                       // "emoji" (another player's balloon, "name:id")
    std::string name;
    float volume = -1.0f;  // a sound's volume as it started (source × one-shot scale); -1 for the rest
};

struct EventLog {
    static void Record(std::string_view kind, std::string_view name, float volume = -1.0f);
    // Everything since the last call.
    static std::vector<LoggedEvent> Drain();
    static void Clear();
};

}  // namespace purr::platform
