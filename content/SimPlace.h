// content — the sim's "place" step: puts a pet or the player at a spot of the play stage, so a
// script can look at the view from where a player might end up (by the fence, in a corner).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace purr::platform {
class Engine;
}

namespace purr {

// `arg`: ["pet", index, x, z] or ["player", x, z, yaw]. Empty when done, else why not.
std::string PlaceOnStage(platform::Engine& engine, const nlohmann::json& arg);

}  // namespace purr
