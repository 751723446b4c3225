// content/scenes — the online room "Online": for now a plain ground, the players present and the
// way home; the shared stage, the avatars and the room's screen come with their own work.
#pragma once

#include "platform/scene/Engine.h"

namespace purr::scenes {

void BuildOnline(platform::Engine& e);

}  // namespace purr::scenes
