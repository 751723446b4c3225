// content/stage — the two food bowls feeding sets out: milk for young pets, dry food from level 7.
// Each carries a Food with twelve collar colours (index 11 for a pet without a collar).
#pragma once

#include <memory>

#include "platform/scene/Engine.h"

namespace purr::stage {

std::shared_ptr<const platform::Prefab> MilkBowlTemplate();
std::shared_ptr<const platform::Prefab> DryFoodBowlTemplate();

}  // namespace purr::stage
