// content/pets — what a pet wears: 70 hats, 30 glasses and 16 pairs of wings, each a small model
// of its own registered as a template at "Hats/", "Glasses/" and "Backs/" + its catalogue name.
//
// A hat stands on the top of the head (its origin), glasses sit in front of the eyes (origin
// between them, facing +z), wings spread from between the shoulders and carry an Animator with the
// triggers "Flap" and "Stop".
#pragma once

#include <memory>
#include <string_view>

#include "platform/render/Model.h"
#include "platform/scene/Engine.h"

namespace purr::pets {

platform::Model HatModel(std::string_view name);
platform::Model GlassesModel(std::string_view name);
platform::Model WingsModel(std::string_view name);

// Registers every hat, pair of glasses and back item. Safe to call again.
void RegisterWear();

}  // namespace purr::pets
