#include "mission/MissionMainCamParent.h"

#include "mission/MissionStageGenerator.h"
#include "platform/scene/Transform.h"

namespace purr {

void MissionMainCamParent::Start() {
    // Between the two tiles when there are two, else the one tile's middle.
    const bool twoTiles = missionStageGenerator && missionStageGenerator->places > 1;
    transform().LookAt(twoTiles ? glm::vec3(7.5f, 0.0f, 0.0f) : glm::vec3(0.0f));
    ResetRoteuler();
    // The pet looks the way the camera does, so the stick's up is its nose.
    if (player) player->SetRotation(platform::EulerDegrees({0.0f, roteuler.y, 0.0f}));
}

}  // namespace purr
