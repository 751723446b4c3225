// content/stage — the play stage's templates: the yard and the room, the furniture and toys of
// the catalogue, the clouds, the night sky and the player's figure.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Model.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"

namespace purr::stage {

// "LocationBase/Yard", "LocationBase/Room" and every "PlaceItems/<name>"; safe to call again.
void RegisterStageTemplates();

platform::Prefab YardTemplate();
platform::Prefab RoomTemplate();
// The furniture and toys, by the model path of their records.
void RegisterPlaceItemTemplates();

// The model of the furniture or toy of that template name ("DogHouse"), for pictures; none when unknown.
platform::ModelRef PlaceItemModel(const std::string& name);
// Whether the item has a model, without making it.
bool HasPlaceItemModel(const std::string& name);

// The tag of the invisible walls round the stage that the pet camera stays inside (the fence and
// the house in the yard, the walls and the ceiling of the room); they stop nothing else.
inline constexpr const char* kCameraWallTag = "CameraWall";
// Where the camera walls stand, for the tests: the square's inner edge and, indoors, the ceiling.
inline constexpr float kCameraWallEdge = 2.95f;
inline constexpr float kRoomCeiling = 2.5f;

// Where the sixteen slots stand, slot 0 first; the same in both locations.
const std::vector<glm::vec3>& SlotPositions();

// Puffy clouds that drift with a CloudCtrl.
std::vector<std::shared_ptr<const platform::Prefab>> CloudTemplates();
std::shared_ptr<const platform::SkyMaterial> NightSky();

// The player as the pet camera sees them: a person in a hoodie, facing +z, feet on y = 0.
platform::Model PlayerFigure();

}  // namespace purr::stage
