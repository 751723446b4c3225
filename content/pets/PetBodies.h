// content/pets — the twelve pet bodies, their coats, collars and wear, and their motions.
//
// A body is a rig of named bones (spine at the root, chest, neck, head, jaw, ear_L/ear_R,
// leg_FL/FR/BL/BR with _upper and _lower, tail1..tail3) built from primitives, facing +z with its
// feet on y = 0, a grown pet about 0.3 long. Its root carries the CatBody (every field set), an
// Animator with the pet controller and the head-gaze solver.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/render/Model.h"
#include "platform/scene/Engine.h"

namespace purr {

// Body templates by shape: cats "CatShort", "CatMiddle", "CatLong", "CatFlatEar", "CatShortEar",
// "CatSmile", dogs "DogEar", "DogMiddle", "DogNose", "DogShibaA", "DogShibaB", "DogCorgi".
const std::vector<std::shared_ptr<const platform::Prefab>>& PetBodyTemplates();

// Registers every pet asset under the path the game loads it by: the coats, collar colours,
// jelly and paint materials, the hats, glasses and back items, and each body as "CatBody/" + name
// and "CatBody/Online_" + name. Safe to call again.
void RegisterPetContent();

namespace pets {

// The bones every body has, whatever its shape.
inline constexpr std::string_view kBodyBones[] = {
    "spine",        "chest",        "neck",         "head",         "jaw",          "ear_L",
    "ear_R",        "leg_FL_upper", "leg_FL_lower", "leg_FR_upper", "leg_FR_lower", "leg_BL_upper",
    "leg_BL_lower", "leg_BR_upper", "leg_BR_lower", "tail1",        "tail2",        "tail3"};

// The body of `shape` as a still model in the grey coat (for pictures).
const platform::Model& StillBodyModel(int shape);

// The controller a body of `shape` plays: the cat or the dog motions, fitted to its legs.
platform::AnimatorControllerRef BodyController(int shape);

// What a posed body wears for its picture: a coat (none: the body's own), a hat and back item by
// catalogue name (empty: none).
struct PosedLooks {
    platform::MaterialRef coat;
    std::string_view hat;
    std::string_view back;
};
// The body of `shape` as a still model in `motion` at `phase` (0 .. 1 of the clip), for pictures.
platform::ModelRef PosedModel(int shape, std::string_view motion, float phase, const PosedLooks& looks = {});

}  // namespace pets

}  // namespace purr
