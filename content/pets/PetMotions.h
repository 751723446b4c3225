// content/pets — the pets' motions: one pose clip per motion name, strung into a controller where
// each motion is a trigger and a state of the same name, with the float "AnimSpeed" (playback
// speed of every state), the float "MoveSpeed" (walking into running on "Stand_TPS"), the bool
// "Chodai_Chodai" (from walking up to the player into begging) and the tag "OffLookIK" on the
// states that move the head themselves.
#pragma once

#include <string_view>

#include "content/pets/PetRig.h"
#include "platform/anim/AnimatorController.h"

namespace purr::pets {

// The motions fitted to one body: a sit puts its rump on the floor, a stand-up balances on its own
// hind legs. Cats and dogs share the names; a dog wags where a cat sways.
platform::AnimatorControllerRef MakePetController(const Rig& rig);
// The classic house cat's and dog's controllers.
const platform::AnimatorControllerRef& CatController();
const platform::AnimatorControllerRef& DogController();

// True for the motions during which the head must not turn towards what the pet sees.
bool KeepsHeadStill(std::string_view motion);

// The loop state inside begging, entered from "Chodai_Entry" while "Chodai_Chodai" is on.
inline constexpr const char* kBegLoop = "Chodai_Chodai";

// Wings on the back: "Idle" (folded, breathing) and "Flap", by the triggers "Flap" and "Stop".
const platform::AnimatorControllerRef& WingController();

}  // namespace purr::pets
