// content/scenes — the holder every stored pet of the play scene is spawned from: its body box,
// navigation agent, behaviour, voice, vision and name plate.
#pragma once

#include <memory>

#include "platform/scene/Engine.h"

namespace purr::scenes {

std::shared_ptr<const platform::Prefab> PetHolderTemplate();

}  // namespace purr::scenes
