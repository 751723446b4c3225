#include "mission/MissionCatCollision.h"

#include "mission/MissionManager.h"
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
    if (other.CompareTag("MovingCar")) {
        if (Riding() != &other) transform().SetParent(&other.transform(), true);
    } else if (Riding()) {
        transform().SetParent(nullptr, true);  // keeps where it is in the world
    }
}

}  // namespace purr
