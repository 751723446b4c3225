// content — headless runs of the game driven by a script of steps (the purrloft-sim tool).
//
// A script is a JSON array of one-key objects: {"run": s}, {"sleep": s}, {"quit": true},
// {"start": true}, {"ads": {...}} (the local advert networks' behaviour), {"click": "name"}, {"text": ["name", "value"]}, {"load": "Scene"},
// {"pref": ["KEY", value]}, {"save": ["File.kv3", "Key", value]}, {"shot": "file.png"},
// {"legacy": ["File?tag=Key", value]} (an old version's save: int, string, bool, list of ints or
// strings, {"datetime": "ISO 8601"}), {"draw": true|false} (draw and check every frame from here
// on, or stop), {"dump": "label"}. Each dump writes one JSON object as one line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/GameHost.h"
#include "platform/time/Clock.h"

namespace purr {
namespace platform {
class Widget;
}

struct SimOptions {
    std::filesystem::path dataFolder;
    std::optional<std::string> language;
    platform::DateTime now = platform::DateTime::FromCivil(2026, 12, 22, 9, 0, 0);
    int utcOffsetSeconds = 0;
    std::uint64_t seed = 1;
    // Draw every frame offscreen and fail the step on a GL error or geometry that is not a number.
    bool drawEveryFrame = false;
    float drawScale = 0.25f;  // of the screen's size, for the checked frames (shots stay full size)
};

class Sim {
public:
    explicit Sim(SimOptions options);
    ~Sim();

    // Runs every step; on a step that cannot be done, writes why to `errors` and returns false.
    bool RunScript(const nlohmann::json& script, std::ostream& out, std::ostream& errors);
    bool RunStep(const nlohmann::json& step, std::ostream& out, std::ostream& errors);

    nlohmann::json Dump(const std::string& label);
    GameHost* Host() { return host_.get(); }
    platform::ManualClock& Clock() { return clock_; }

    void Start();
    void Quit();

private:
    // The store of the running game, or one opened for the step while the game is stopped.
    template <class Fn>
    void WithStorage(Fn&& fn);

    // "" when a finger can press the widget now, else why not (it names what covers it).
    std::string ReachWithFinger(platform::Widget& target);
    static constexpr int kPopInFrames = 30;
    bool RunOneStep(const nlohmann::json& step, std::ostream& out, std::ostream& errors);
    void SetDrawing(bool on);
    void DrawAndCheck();

    SimOptions options_;
    platform::ManualClock clock_;
    std::unique_ptr<GameHost> host_;
    std::vector<nlohmann::json> adChanges_;  // "ads" steps, kept for restarts
    long long drawnFrames_ = 0;
    std::string drawFault_;  // the first bad frame since the step began
};

// JSON form of a stored value, as the dump writes it.
nlohmann::json ToJson(const platform::StoredValue& value);
// A stored value from JSON; int, float, bool, string, list of int or string, {"color": [r, g, b, a]},
// {"datetime": "ISO 8601"}. Empty when the JSON has no such form.
std::optional<platform::StoredValue> StoredValueFromJson(const nlohmann::json& j);

}  // namespace purr
