// content/scenes — the mission course "Mission": the fenced stage the tiles go on, the pet in
// third person with its camera rig, the course's rules and its screen.
#pragma once

#include "platform/scene/Engine.h"

namespace purr::scenes {

void BuildMissionScene(platform::Engine& e);

}  // namespace purr::scenes
