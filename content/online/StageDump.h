// content/online — the online stage as the sim reports it, and the sim's way of putting the own
// avatar onto a thing of the stage (as a teleport would).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/Engine.h"

namespace purr::online_stage {

// Null outside the online room; else the weather, what stands on which slot, the dice.
nlohmann::json StageDump(platform::Engine& e);
// Moves the local avatar to the first active object of that name; "" when done, else why not.
std::string WarpAvatarTo(platform::Engine& e, const std::string& objectName);

}  // namespace purr::online_stage
