/*
 * Builds the location shown in the furniture editor. Awake's order matters: the base supplies the
 * slot anchors, the markers take their positions from the anchors, and the furniture takes its
 * positions from the markers. Each marker's `contentItem` points to the object standing on its
 * slot, or is null.
 */
#include "economy/LocationSetter_Edit.h"

#include <string>

#include "core/ResData.h"
#include "core/TransMethod.h"
#include "economy/SlotAura.h"
#include "economy/SlotManager.h"
#include "platform/physics/Physics.h"
#include "play/ItemSlotHolder.h"
#include "play/LocationBase.h"

namespace purr {

namespace {
// Furniture in the editor is only looked at: touches go through it to the slot markers.
void IgnoreTouches(platform::GameObject& o) {
    // The layer is set object by object, hence the walk through all the children.
    o.SetLayer(platform::kIgnoreRaycastLayer);
    for (platform::Transform* child : o.transform().Children()) IgnoreTouches(child->Owner());
}

void Discard(platform::GameObject& o) {
    // Hidden and detached before the destroy call, so the old piece is out of view and no longer
    // among the holder's children, whenever the engine removes it.
    o.SetActive(false);
    o.transform().SetParent(nullptr, false);
    o.engine().Destroy(&o);
}
}  // namespace

void LocationSetter_Edit::Awake() {
    SetLight();
    GenerateBase();
    SetSlotAura();
    SetPlaceItems_Fixed();
}

void LocationSetter_Edit::SetLight() {
    if (dirLight) dirLight->intensity = TransMethod::IsInYard() ? kLightYard : kLightRoom;
}

void LocationSetter_Edit::GenerateBase() {
    LocationSetter::GenerateBase();
    if (!baseHolder) return;
    if (locationBase && locationBase->ceiling) locationBase->ceiling->SetActive(false);
    // The editor looks in over the near side: a wall there would hide the room.
    if (platform::Transform* near = baseHolder->transform().Find("Interior/WallNear")) near->Owner().SetActive(false);
}

void LocationSetter_Edit::SetSlotAura() {
    if (!locationBase || !locationBase->itemSlotHolder || !slotManager || !auraTemplate.build) return;
    const auto& anchors = locationBase->itemSlotHolder->slots;
    for (size_t i = 0; i < anchors.size(); ++i) {
        // A missing anchor leaves a gap and does not shift the numbers: with anchor 2 absent, the
        // markers are 0, 1, 3 and so on, still matching the slots in the assignment file.
        if (!anchors[i]) continue;
        platform::GameObject& o = engine().Instantiate(auraTemplate, &slotManager->transform());
        o.SetName("SlotAura_" + std::to_string(i));
        o.transform().SetPosition(anchors[i]->Position());
        if (auto* aura = o.GetComponent<SlotAura>()) {
            aura->num = static_cast<int>(i);
            slotManager->AddSlot(*aura);
        }
    }
}

void LocationSetter_Edit::SetPlaceItems_Fixed() {
    if (itemHolder_fixed) {
        // A copy, because Discard takes each object out of the holder and so changes the child
        // list during the walk.
        const std::vector<platform::Transform*> old = itemHolder_fixed->transform().Children();
        for (platform::Transform* t : old) Discard(t->Owner());
    }
    if (!slotManager) return;
    for (int slot = 0; slot < ItemSlotHolder::kSlotCount; ++slot) {
        SlotAura* aura = slotManager->Aura(slot);
        if (!aura) continue;
        const auto [id, rot] = CheckedFixedSlot(slot);
        // Assigned for empty slots too, so that no marker keeps pointing at a piece discarded
        // above.
        aura->contentItem = id == -1 ? nullptr : GeneratePlaceItem_Fixed(slot, id, rot);
    }
}

platform::GameObject* LocationSetter_Edit::GeneratePlaceItem_Fixed(int slot, int id, int rot) {
    // The marker gives the position, so a slot without one gets no item and the caller receives
    // null.
    SlotAura* aura = slotManager ? slotManager->Aura(slot) : nullptr;
    if (!aura) return nullptr;
    platform::GameObject* item = GeneratePlaceItem_Obj(ResData::path_placeItemFixed + std::to_string(id));
    if (!item) return nullptr;
    if (itemHolder_fixed) item->transform().SetParent(&itemHolder_fixed->transform(), false);
    // Set after the parent, so the item stands on the marker wherever the holder is.
    item->transform().SetPosition(aura->transform().Position());
    item->transform().SetEulerAngles({0.0f, static_cast<float>(rot), 0.0f});
    IgnoreTouches(*item);
    return item;
}

}  // namespace purr
