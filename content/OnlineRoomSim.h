// content — what the sim's dump shows of the online room: every pet (whose, its motion, size,
// place and the emoji over it), the own motion state, the camera's placement, the chat and the
// player list.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/scene/Engine.h"

namespace purr {

// null outside the online room.
nlohmann::json OnlineRoomDump(platform::Engine& engine);

}  // namespace purr
