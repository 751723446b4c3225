#include "mission/MissionMainCamParent.h"

#include "mission/MissionStageGenerator.h"

namespace purr {

void MissionMainCamParent::Start() {
    // Between the two tiles when there are two, else the one tile's middle.
    const bool twoTiles = missionStageGenerator && missionStageGenerator->places > 1;
    transform().LookAt(twoTiles ? glm::vec3(7.5f, 0.0f, 0.0f) : glm::vec3(0.0f));
    ResetRoteuler();
}

}  // namespace purr
