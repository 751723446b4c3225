// content/scenes — the creation scene "Making": the turning stand, the preview pet, five screens.
#pragma once

#include "platform/scene/Engine.h"

namespace purr::scenes {

void BuildMaking(platform::Engine& e);

}  // namespace purr::scenes
