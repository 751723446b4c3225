// content — the sim's view of the online room's work (jobs left, spots, the job running), and a
// walk that steers the own pet with the move stick to an object of the room.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/Engine.h"

namespace purr {

// Null outside the online room.
nlohmann::json WorkDump(platform::Engine& engine);

// Steers the own pet straight at the nearest active object of that name or tag for up to
// `frames` frames (each run by `step`); stops once the pet touches a job spot it was sent to, or
// stands on the object. "" when it got there, else why not.
std::string OnlineWalkTo(platform::Engine& engine, const std::string& target, int frames,
                         const std::function<void()>& step);

}  // namespace purr
