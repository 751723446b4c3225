// play — the pet camera: a pivot that follows the locked pet with the camera on a child, turned
// by the rotate stick and moved along its line to `lookPoint` by the zoom stick. Zooming and
// turning never happen in one frame, so a thumb on the zoom stick does not swing the view.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace purr {

class LockOnManager;

class CatCamParent : public platform::Component {
  public:
    static constexpr float kFlyingLift = 0.08f;
    static constexpr float kStickDeadZone = 0.001f;

    LockOnManager* lockOnManagerScript = nullptr;
    glm::vec3 roteuler{20.0f, 0.0f, 0.0f};  // x tilt, y heading, degrees
    platform::GameObject* cam = nullptr;
    platform::Transform* lookPoint = nullptr;
    platform::GameObject* zoomStick = nullptr;  // the on-screen stick; its value comes through Input
    float zoomSpeed = 0.8f;
    platform::GameObject* rotateStick = nullptr;
    float maxDis = -1.8f;   // camera local z: farthest
    float minDis = -0.35f;  // nearest
    float rotXSpeed = 90.0f;
    float rotYSpeed = 60.0f;
    float maxAngle = 70.0f;
    float minAngle = -5.0f;
    // Whether the player is stroking a pet (the camera holds still then); unset: never.
    std::function<bool()> playerTouch;
    // Whether a pet is flying (lifted a little so the camera keeps it framed); unset: never.
    std::function<bool(platform::GameObject&)> isFlying;

    void Zoom(float v, float dt);
    void Rotate(glm::vec2 stick, float dt);

  protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace purr
