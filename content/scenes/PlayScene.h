// content/scenes — the play scene: the yard or the room with its furniture, the player, the two
// cameras, the sky and the pets.
#pragma once

#include <memory>

#include "content/scenes/PetHolder.h"
#include "platform/scene/Engine.h"

namespace purr::scenes {

void BuildPlayScene(platform::Engine& e);

}  // namespace purr::scenes
