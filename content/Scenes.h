// content — the builders of every scene of the game, registered by name.
#pragma once

#include "platform/scene/Scene.h"

namespace purr {

void RegisterScenes(platform::SceneManager& scenes);

}  // namespace purr
