/*
 * Turns pointer presses into strokes or a change of locked pet. Update deals with a release first,
 * then with a running stroke, and last with a new press, which is aimed through the active camera.
 * Stroke adds up the frames in which the finger moved and pays out in ticks. The locked pet is
 * read afresh from the lock-on manager, so a stroke has to cope with there being none. The item
 * touch code shares the static lookup and ShowStick.
 */
#include "play/PlayerTouch.h"

#include "core/TransData.h"
#include "pet/CatCtrl_AI.h"
#include "pet/CatParameter.h"
#include "pet/VoiceManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "play/LockOnManager.h"
#include "play/UIinPlay.h"

namespace purr {

using platform::GameObject;
using platform::Input;

namespace {

// The pet's own object is tried before its children. The result is null when neither has a T, so
// callers test it.
template <class T>
T* OnPet(GameObject& pet) {
    if (T* t = pet.GetComponent<T>()) return t;
    return pet.GetComponentInChildren<T>(true);
}

// So that rounding in the summed frame times never pushes a tick one frame late.
constexpr float kTickSlack = 1e-4f;

}  // namespace

void ShowStick(platform::Joystick* stick, bool shown) {
    if (stick) stick->SetEnabled(shown);
}

platform::Camera* PlayerTouch::ActiveCamera(platform::Camera* playerCam, platform::Camera* catCam) {
    if (catCam && catCam->gameObject().ActiveInHierarchy()) return catCam;
    return playerCam;
}

GameObject* PlayerTouch::ClickedObject(platform::Engine& engine, platform::Camera* playerCam,
                                       platform::Camera* catCam) {
    Input& in = Input::Of(engine);
    // A finger held down gives null here, so a press is looked up on its first frame and not
    // again.
    if (!in.PointerDown()) return nullptr;
    // A scripted tap without a camera to aim through names what it touched.
    if (GameObject* target = in.PointerTarget()) return target;
    platform::Camera* cam = ActiveCamera(playerCam, catCam);
    if (!cam) return nullptr;
    const platform::Ray ray = cam->ScreenPointToRay(in.PointerPosition(), platform::ScreenSize(engine));
    platform::RaycastHit hit;
    // Triggers are the pets' sight and the waypoints: a tap goes through them to what is seen.
    if (!platform::Physics::Raycast(ray, hit, platform::kInfiniteDistance, platform::kDefaultRaycastLayers,
                                    platform::QueryTriggers::Ignore))
        return nullptr;
    GameObject& touched = hit.gameObject();
    // A toy's collider may sit on a child; the body it belongs to carries the tag.
    if (touched.CompareTag("Untagged") && hit.rigidbody) return &hit.rigidbody->gameObject();
    return &touched;
}

GameObject* PlayerTouch::GetClickedObject() const {
    return ClickedObject(engine(), playerCam, catCam);
}

// With a canvas scale of 2, the screen point (400, 600) becomes (200, 300).
glm::vec2 PlayerTouch::ScreenToCanvas(platform::Engine& engine, glm::vec2 point) {
    return point / platform::CanvasScale(platform::ScreenSize(engine));
}

void PlayerTouch::SticksInvisible() {
    ShowStick(moveStickBackground, false);
    ShowStick(rotateStickBackground, false);
    sticksHidden_ = true;
}

void PlayerTouch::MoveHand(glm::vec2 point) {
    if (!pattingHand) return;
    // Placed before it is switched on, so the hand does not appear at the spot where the last
    // stroke ended.
    pattingHand->rect.offset = ScreenToCanvas(engine(), point);
    pattingHand->gameObject().SetActive(true);
}

void PlayerTouch::Update() {
    Input& in = Input::Of(engine());
    GameObject* locked = lockOnManagerScript ? lockOnManagerScript->lockedCat : nullptr;

    // Handled ahead of the dialog and button tests below, so a dialog that opens during a touch
    // cannot keep the sticks hidden or the stroke running.
    if (in.PointerUp()) {
        pressedObj = {};
        // The flag marks sticks hidden by this component, so a release does not switch on sticks
        // it never hid.
        if (sticksHidden_) {
            ShowStick(moveStickBackground, true);
            ShowStick(rotateStickBackground, true);
            sticksHidden_ = false;
        }
        if (!patting) return;
        patting = false;
        // A part tick is dropped: lifting after 0.4 s of movement carries nothing into the next
        // stroke.
        pattedTime = 0.0f;
        if (pattingHand) pattingHand->gameObject().SetActive(false);
        // Set by the first tick, so a pet touched too briefly to lie down is not told to stand.
        // The flag is cleared even if no pet is locked any more.
        if (lying) {
            lying = false;
            if (CatCtrl_AI* ctrl = locked ? OnPet<CatCtrl_AI>(*locked) : nullptr) ctrl->StandAtPat();
        }
        return;
    }

    if (patting) {
        // Held at zero on every stroking frame, also while the finger rests and Stroke returns
        // early.
        if (CatCtrl_AI* ctrl = locked ? OnPet<CatCtrl_AI>(*locked) : nullptr) ctrl->elapsedTime = 0.0f;
        Stroke(in.PointerPosition());
        return;
    }

    if (uiInPlay && (uiInPlay->IsDialogOpen() || uiInPlay->touchingRayBlockBtn)) return;
    if (!in.PointerDown() || platform::UiPointerCaptured(engine())) return;  // a press on a button
    GameObject* touched = GetClickedObject();
    pressedObj = touched;
    if (!touched || !touched->CompareTag("Cat")) return;
    if (touched == locked) {
        CatCtrl_AI* ctrl = OnPet<CatCtrl_AI>(*touched);
        // Leaves before the sticks are hidden, so a press on the locked pet outside Pat does not
        // take them away.
        if (!ctrl || ctrl->state != CatCtrl_AI::State::Pat) return;
        if (VoiceManager* voice = OnPet<VoiceManager>(*touched)) voice->dogPurrCount = 1;
        patting = true;
        // Stroke compares against this point, so the press itself does not count as movement.
        startPos = in.PointerPosition();
        MoveHand(startPos);
    } else if (lockOnManagerScript) {
        lockOnManagerScript->ChangeCat(*touched);
    }
    SticksInvisible();
}

void PlayerTouch::Stroke(glm::vec2 point) {
    if (point == startPos) return;  // a resting finger earns nothing
    // Follows the finger, so the next frame is measured from here and not from where the stroke
    // began.
    startPos = point;
    MoveHand(point);
    pattedTime += engine().Time().deltaTime;
    // At 60 frames a second, the 30th moving frame brings the sum to about 0.5; the slack accepts
    // a sum such as 0.49999 there instead of waiting for the 31st.
    if (pattedTime + kTickSlack < kStrokeTick) return;
    // Set to zero rather than lowered by a tick, so a long frame pays once and the rest is lost.
    pattedTime = 0.0f;
    GameObject* locked = lockOnManagerScript ? lockOnManagerScript->lockedCat : nullptr;
    if (!locked) return;
    // A purr still playing is left to finish; the gains below do not wait for it.
    if (VoiceManager* voice = OnPet<VoiceManager>(*locked); voice && !voice->IsPlaying()) voice->PlayPurr();
    if (!lying) {
        lying = true;
        if (CatCtrl_AI* ctrl = OnPet<CatCtrl_AI>(*locked)) ctrl->LieAtPat();
    }
    if (CatParameter* param = OnPet<CatParameter>(*locked)) param->SinglePat(TransData::RECOVERY_PER_PAT);
}

}  // namespace purr
