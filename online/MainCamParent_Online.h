// online — the room's camera rig: it starts at a random point of the spawn circle facing the
// middle (the own pet is spawned there), sits nearer or farther by the pet's size, follows the
// pet, turns with the camera stick and zooms with the zoom stick between two depths.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "mission/MainCamParent_TP.h"
#include "platform/ui/Joystick.h"

namespace purr {

class MainCamParent_Online : public MainCamParent_TP {
public:
    struct CamPos {
        glm::vec3 localPosition{0.0f};
        glm::vec3 localEuler{0.0f};
    };
    platform::GameObject* mainCam = nullptr;
    std::vector<CamPos> camPoss;  // small, middle and grown pets
    int currentCamPosIndex = 0;
    platform::GameObject* initPosRange = nullptr;  // x scale: the spawn circle's diameter
    platform::Joystick* zoomStick = nullptr;       // only its vertical axis counts
    float zoomSpeed = 0.8f;
    float maxDis = -2.2f;   // the farthest depth behind the rig
    float minDis = -0.22f;  // the nearest

    // The placement for a pet of this level, with the nearest depth it allows.
    static int CamPosIndexForLevel(int level);
    void SetCamPos(int index);
    void SpawnOnCircle();
    // One frame of zooming with the stick's vertical axis.
    void Zoom(float v, float dt);
    float Depth() const { return camOffset.z; }

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace purr
