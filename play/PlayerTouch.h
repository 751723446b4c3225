// play — the player's finger on the pets: a press on another pet locks it; a press on the locked
// pet while it waits in Pat starts a stroke. Only moving the finger counts: every half second of
// moving frames is one stroke tick (purr, lie down the first time, one pat's worth of gains).
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/WeakRef.h"

namespace purr {

namespace platform {
class Camera;
class Engine;
class Image;
class Joystick;
}  // namespace platform
class LockOnManager;
class UIinPlay;

class PlayerTouch : public platform::Component {
  public:
    static constexpr float kStrokeTick = 0.5f;  // seconds of moving finger per tick

    LockOnManager* lockOnManagerScript = nullptr;
    bool patting = false;  // a stroke is in progress
    bool lying = false;    // the stroked pet has been told to lie down
    glm::vec2 startPos{0.0f};
    float pattedTime = 0.0f;
    platform::Image* pattingHand = nullptr;  // follows the finger while stroking
    UIinPlay* uiInPlay = nullptr;
    platform::Camera* playerCam = nullptr;
    platform::Camera* catCam = nullptr;
    platform::Joystick* moveStickBackground = nullptr;
    platform::Joystick* rotateStickBackground = nullptr;
    platform::WeakRef<platform::GameObject> pressedObj;

    // On the frame the pointer goes down: what it touched (any distance), else null.
    platform::GameObject* GetClickedObject() const;
    // The same for any component: the scripted target first, else a ray from the active camera.
    static platform::GameObject* ClickedObject(platform::Engine& engine, platform::Camera* playerCam,
                                               platform::Camera* catCam);
    // The pet camera while its object is on, else the player camera.
    static platform::Camera* ActiveCamera(platform::Camera* playerCam, platform::Camera* catCam);
    // Hides the two sticks for the rest of this touch; they come back when the finger lifts.
    void SticksInvisible();
    // Where a screen point lies in the widgets' reference units (for the hand that follows it).
    static glm::vec2 ScreenToCanvas(platform::Engine& engine, glm::vec2 point);

  protected:
    void Update() override;

  private:
    void Stroke(glm::vec2 point);
    void MoveHand(glm::vec2 point);
    bool sticksHidden_ = false;
};

// Shows or hides a stick's widget without touching its object (the view switch owns that).
void ShowStick(platform::Joystick* stick, bool shown);

}  // namespace purr
