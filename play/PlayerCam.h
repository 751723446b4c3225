// play — the player looks round: the rotate stick turns them about the vertical axis and tilts
// the camera up and down between minAngle and maxAngle. Still while stroking and in the pet view.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace purr {

class PlayerTouch;

class PlayerCam : public platform::Component {
  public:
    static constexpr float kStickDeadZone = 0.001f;

    float rotXSpeed = 70.0f;  // degrees per second at a full stick, turning and tilting alike
    float maxAngle = 60.0f;   // looking down
    float minAngle = -35.0f;  // looking up
    PlayerTouch* playerTouch = nullptr;
    platform::GameObject* playerCam = nullptr;  // the camera object, a child of the player
    platform::GameObject* catCam = nullptr;     // the pet camera object
    platform::GameObject* rotateStick = nullptr;
    float rotXeuler = 0.0f;  // the camera's tilt in degrees, in (-180, 180]
    // The eyes sit behind the player's spot; by the fence they come forward so they never look
    // through it from outside.
    float stageHalfSize = 2.8f;

    // An angle in degrees brought into (-180, 180].
    static float WrapAngle(float degrees);

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    void KeepEyesInside();
    glm::vec3 eyeOffset_{0.0f};  // the camera's view offset as built
};

}  // namespace purr
