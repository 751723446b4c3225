// content/scenes — the play scene: the yard or the room with its furniture, the player, the two
// cameras, the sky and the pets.
#pragma once

#include <memory>

#include "platform/scene/Engine.h"

namespace purr::scenes {

// The holder every stored pet is spawned from.
std::shared_ptr<const platform::Prefab> PetHolderTemplate();
void BuildPlayScene(platform::Engine& e);

}  // namespace purr::scenes
