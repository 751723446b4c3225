// play — the player's finger on things: the present box opens its dialog; a ball is picked up
// into the player's hand (one at a time, not from the pet camera) and thrown with the throw button.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/WeakRef.h"

namespace purr {

namespace platform {
class Camera;
class Joystick;
}  // namespace platform
class PresentManager;
class SE_Common;
class UIinPlay;

class PlayerTouchItem : public platform::Component {
  public:
    // Where a held ball sits, from the eye the view is drawn from: low and a little right in view,
    // as in a hand.
    static constexpr glm::vec3 kHeldAt{0.12f, -0.2f, 0.75f};
    // The same in the player camera's own frame (the eye may sit behind the camera's object).
    glm::vec3 HeldAt() const;

    platform::Camera* playerCam = nullptr;
    platform::Camera* catCam = nullptr;
    platform::Joystick* moveStickBackground = nullptr;
    platform::Joystick* rotateStickBackground = nullptr;
    UIinPlay* uiInPlay = nullptr;
    platform::GameObject* throwBtn = nullptr;
    float throwPower = 0.5f;
    PresentManager* presentManager = nullptr;
    platform::WeakRef<platform::GameObject> ball;  // the ball in hand, if any
    SE_Common* generalSE = nullptr;

    void Touch_Item(platform::GameObject& touched);
    void HoldBall();
    // Bound to the throw button.
    void ThrowBtn();
    // normalise(forward + 2 × up) of the camera, or zero when that is no direction at all.
    static glm::vec3 ThrowDirection(const glm::vec3& forward, const glm::vec3& up);

  protected:
    void Update() override;

  private:
    bool sticksHidden_ = false;
};

}  // namespace purr
