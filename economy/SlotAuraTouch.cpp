/*
 * Turns a fresh press outside the UI into a slot choice: it finds the touched object, checks its
 * tag and passes the marker's number to SlotManager::ClickSlotAura.
 */
#include "economy/SlotAuraTouch.h"

#include "economy/SlotAura.h"
#include "economy/SlotManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"

namespace purr {

void SlotAuraTouch::Update() {
    platform::Input& in = platform::Input::Of(engine());
    if (!in.PointerDown() || platform::UiPointerCaptured(engine()) || !slotManager) return;
    platform::GameObject* touched = in.PointerTarget();
    // The input's own target comes first; the ray from the edit camera is only the fallback. It
    // asks for triggers too, so a marker whose collider is a trigger can still be hit.
    if (!touched && editCam) {
        const platform::Ray ray = editCam->ScreenPointToRay(in.PointerPosition(), platform::ScreenSize(engine()));
        platform::RaycastHit hit;
        if (platform::Physics::Raycast(ray, hit, platform::kInfiniteDistance, platform::kDefaultRaycastLayers,
                                       platform::QueryTriggers::Collide))
            touched = &hit.gameObject();
    }
    if (!touched || !touched->CompareTag("SlotAura")) return;
    if (auto* aura = touched->GetComponent<SlotAura>()) slotManager->ClickSlotAura(aura->num);
}

}  // namespace purr
