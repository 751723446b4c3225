// play — the pet camera: a pivot that follows the locked pet with the camera on a child, turned
// by the rotate stick and moved along its line to `lookPoint` by the zoom stick. Zooming and
// turning never happen in one frame, so a thumb on the zoom stick does not swing the view.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace purr {

namespace platform {
class Collider;
}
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
    // Whether a collider is scenery the camera must stay out of; unset: nothing stops it.
    std::function<bool(const platform::Collider&)> blocksView;
    float camRadius = 0.09f;          // the ball swept out to the camera: more than its near plane
    float armReturnSpeed = 1.5f;      // m/s back out once the way is clear again
    platform::GameObject* playerFigure = nullptr;  // hidden while it stands in the line of sight
    glm::vec3 figureBase{0.0f};       // where the figure's feet are, as an offset from its object
    float figureHeight = 1.6f, figureRadius = 0.28f;

    void Zoom(float v, float dt);
    void Rotate(glm::vec2 stick, float dt);
    // Where the zoom wants the camera, in the pivot's space (the camera may wait nearer).
    const glm::vec3& WantedLocalPosition() const { return wanted_; }
    // Sweeps the way out and puts the camera there; `dt` 0 jumps straight to the free place.
    void PlaceCamera(float dt);
    // Whether the player's figure stands between the camera and the point it looks at.
    bool FigureInTheWay() const;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    glm::vec3 wanted_{0.0f, 0.16f, -0.95f};
    bool wantedKnown_ = false;
    float arm_ = -1.0f;  // the free length last used; negative until the first placement
};

}  // namespace purr
