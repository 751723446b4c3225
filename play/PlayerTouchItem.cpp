/*
 * Acts on a press on a present or a ball: the present opens its dialog, and the ball hangs under
 * the player camera until the throw button sends it off with an impulse. Update filters the press
 * and brings the sticks back, Touch_Item decides, and HoldBall and ThrowBtn begin and end the
 * holding. The weak reference to the ball also tells whether the hand is full.
 */
#include "play/PlayerTouchItem.h"

#include "economy/PresentManager.h"
#include "pet/BallController.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSystem.h"
#include "play/PlayerTouch.h"
#include "play/UIinPlay.h"
#include "sound/SE_Common.h"

namespace purr {

using platform::GameObject;

// Forward (0, 0, 1) and up (0, 1, 0) sum to (0, 2, 1), which scales to about (0, 0.89, 0.45), some
// 63 degrees above level. The length test avoids dividing by zero.
glm::vec3 PlayerTouchItem::ThrowDirection(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 sum = forward + 2.0f * up;
    const float length = glm::length(sum);
    return length < 1e-5f ? glm::vec3(0.0f) : sum / length;
}

void PlayerTouchItem::Update() {
    platform::Input& in = platform::Input::Of(engine());
    if (in.PointerUp() && sticksHidden_) {
        ShowStick(moveStickBackground, true);
        ShowStick(rotateStickBackground, true);
        sticksHidden_ = false;
    }
    if (!in.PointerDown() || platform::UiPointerCaptured(engine())) return;
    GameObject* touched = PlayerTouch::ClickedObject(engine(), playerCam, catCam);
    if (touched && (touched->CompareTag("Present") || touched->CompareTag("Ball"))) Touch_Item(*touched);
}

void PlayerTouchItem::Touch_Item(GameObject& touched) {
    // Tested here and not in Update, so a direct call is held back by a dialog too.
    if (uiInPlay && (uiInPlay->IsDialogOpen() || uiInPlay->touchingRayBlockBtn)) return;
    if (touched.CompareTag("Present")) {
        if (presentManager) presentManager->OpenPresentDialog();
    } else if (touched.CompareTag("Ball")) {
        const bool petView = catCam && catCam->gameObject().ActiveInHierarchy();
        // Returns before the sticks are hidden, so a refused ball leaves them usable.
        if (petView || ball) return;  // one ball in hand at a time
        ball = &touched;
        HoldBall();
    }
    ShowStick(moveStickBackground, false);
    ShowStick(rotateStickBackground, false);
    sticksHidden_ = true;
}

glm::vec3 PlayerTouchItem::HeldAt() const { return kHeldAt + (playerCam ? playerCam->viewOffset : glm::vec3(0.0f)); }

void PlayerTouchItem::HoldBall() {
    GameObject* held = ball.Get();
    if (!held) return;
    if (auto* controller = held->GetComponent<BallController>()) controller->Held();
    if (playerCam) {
        held->transform().SetParent(&playerCam->transform(), false);
        held->transform().SetLocalPosition(HeldAt());
    }
    if (throwBtn) throwBtn->SetActive(true);
    if (generalSE) generalSE->Play("HoldItem");
}

void PlayerTouchItem::ThrowBtn() {
    if (throwBtn) throwBtn->SetActive(false);
    GameObject* held = ball.Get();
    // Emptied before the null test, so the hand is free again even if the held ball no longer
    // exists.
    ball = {};
    if (!held) return;
    held->transform().SetParent(nullptr, true);
    if (auto* controller = held->GetComponent<BallController>()) controller->Thrown();
    const platform::Transform* cam = playerCam ? &playerCam->transform() : nullptr;
    // Without a camera the direction is zero: the ball is let go but gets no push.
    const glm::vec3 direction = cam ? ThrowDirection(cam->Forward(), cam->Up()) : glm::vec3(0.0f);
    if (auto* body = held->GetComponent<platform::Rigidbody>())
        body->AddForce(direction * throwPower, platform::ForceMode::Impulse);
    if (generalSE) generalSE->Play("Throw");
}

}  // namespace purr
