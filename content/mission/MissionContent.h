// content/mission — the course's assets: the tile sets "TipHolders/TipHolder_Col_F" and
// "TipHolders/TipHolder_Test", the items "TargetItems/Mission<Name>" with their pictures
// "TargetItems/Image/<Name>", and the hint marker "Mission/HintMarker".
#pragma once

#include <cstdint>

#include "platform/nav/NavSurface.h"

namespace purr::mission_content {

// Layers of the course: the pet (kept out of the camera's sweep) and the cars (kept off the
// walkable surface, which they would otherwise wall off as they pass).
inline constexpr int kPetLayer = 8;
inline constexpr int kCarLayer = 9;
inline constexpr float kWallHeight = 1.6f;  // twice what a jump reaches

void RegisterMissionTemplates();

// How the course's walkable surface is baked: for the smallest pet's steps and slopes.
platform::NavBakeSettings StageNavSettings();

}  // namespace purr::mission_content
