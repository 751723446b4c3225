#include "mission/MissionCatCollision.h"

#include "mission/CatCtrl_TP.h"
#include "mission/MissionManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Engine.h"

namespace purr {

using namespace platform;

GameObject* MissionCatCollision::Riding() const {
    Transform* parent = transform().Parent();
    return parent && parent->Owner().CompareTag("MovingCar") ? &parent->Owner() : nullptr;
}

void MissionCatCollision::OnTriggerEnter(Collider& other) {
    GameObject& item = other.gameObject();
    if (!item.CompareTag("CollectItem") || item.Destroying()) return;
    // Off at once: the pet's body and its trigger may both meet it within this step.
    item.SetTag("Untagged");
    other.SetEnabled(false);
    if (missionManager) missionManager->GetTarget();
    engine().Destroy(&item);
}

void MissionCatCollision::OnControllerColliderHit(ControllerHit& hit) {
    GameObject& other = hit.gameObject();
    auto* ctrl = GetComponent<CatCtrl_TP>();
    const bool fromAbove = hit.normal.y > 0.5f;
    if (ctrl && fromAbove) {
        if (other.CompareTag("Trampoline") && ctrl->movePower.y <= 0) {
            ctrl->Jump_Trampoline();
            if (auto* voice = other.GetComponent<AudioSource>()) voice->PlayOneShot(voice->clip);
        } else if (!other.CompareTag("Trampoline")) {
            ctrl->ResetTrampolineCount();  // back on firm ground: the next bounce starts low
        }
    }
    if (other.CompareTag("MovingCar")) {
        if (Riding() != &other) transform().SetParent(&other.transform(), true);
    } else if (Riding()) {
        transform().SetParent(nullptr, true);  // keeps where it is in the world
    }
}

}  // namespace purr
