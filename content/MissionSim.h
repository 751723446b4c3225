// content — the sim's view of the mission course: its state for dumps, and an autopilot that
// steers the pet with the move stick along the walkable surface to each item in turn.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/Engine.h"

namespace purr {

// The course as it stands, or null outside the mission scene.
nlohmann::json MissionDump(platform::Engine& engine);

// Steers for up to `frames` frames (each run by `step`), or until no item is left; "" when
// it ran, else why it could not.
std::string MissionAutopilot(platform::Engine& engine, int frames, const std::function<void()>& step);

}  // namespace purr
