// content/pets — scenes for looking at the pets, opened from the sim ({"load": "PetGallery"}); the
// game itself never goes there.
//   "PetGallery"         all twelve bodies side by side, each in a coat of its own
//   "PetMotions"         a cat and a dog, each in five motions
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace purr {

inline constexpr const char* kPetGalleryScene = "PetGallery";
inline constexpr const char* kPetMotionsScene = "PetMotions";

void RegisterPetScenes(platform::SceneManager& scenes);

// A set of pets in rows, one row per body, one pet per motion, each with its motion's name over it.
struct PetRow {
    int shape;
    int hair;
    std::vector<std::string> motions;
    float into = 0.3f;  // seconds each motion has already played
};
void BuildPetLineup(platform::Engine& e, const std::vector<PetRow>& rows, float yaw = 0.0f);

}  // namespace purr
