/*
 * Fills the play scene in a fixed order when it awakes. The fixed and unfixed passes take their
 * ids from the inherited checks, create each object through the inherited GeneratePlaceItem_Obj
 * and register it with placeItemRefs. The base has to come first because the furniture stands on
 * the location's slots, and the items have to be in place before Bake runs over the location.
 */
#include "play/StageGenerator.h"

#include <string>

#include "core/ItemData_Place.h"
#include "core/ResData.h"
#include "pet/CatGenerator.h"
#include "platform/resources/Resources.h"
#include "play/ItemSlotHolder.h"
#include "play/LocationBase.h"
#include "play/PlaceItemRefs.h"
#include "storage/SaveMethod.h"

namespace purr {

void StageGenerator::Awake() {
    GenerateBase();
    SetPlaceItems_Fixed();
    SetPlaceItems_Unfixed();
    if (locationBase) locationBase->Bake();
    // Pets come last, when the items are already registered and the location is baked.
    if (catGenerator) catGenerator->Init();
}

void StageGenerator::SetPlaceItems_Fixed() {
    for (int slot = 0; slot < ItemSlotHolder::kSlotCount; ++slot) {
        // An id of -1 means there is nothing to place in this slot.
        const auto [id, rot] = CheckedFixedSlot(slot);
        if (id != -1) GeneratePlaceItem_Fixed(slot, id, rot);
    }
}

void StageGenerator::SetPlaceItems_Unfixed() {
    for (int id : CheckedUnfixedList()) GeneratePlaceItem_Unfixed(id);
}

platform::GameObject* StageGenerator::GeneratePlaceItem_Fixed(int slot, int id, int rot) {
    if (!locationBase || !locationBase->itemSlotHolder) return nullptr;
    const auto& slots = locationBase->itemSlotHolder->slots;
    // A location may have fewer slots than kSlotCount, or a null among them; such a slot is
    // skipped before anything is created.
    if (slot < 0 || slot >= static_cast<int>(slots.size()) || !slots[static_cast<size_t>(slot)])
        return nullptr;
    const std::string path = ResData::path_placeItemFixed + std::to_string(id);
    platform::GameObject* item = GeneratePlaceItem_Obj(path);
    if (!item) return nullptr;
    platform::Transform& t = item->transform();
    t.SetPosition(slots[static_cast<size_t>(slot)]->Position());
    t.SetEulerAngles({0.0f, static_cast<float>(rot), 0.0f});
    // The object and its record share one path, so a fixed item needs both there.
    const auto record = platform::Resources::Load<ItemData_Place>(path);
    // Items marked forBake go under the bake holder if the location has one; the others go under
    // baseHolder, as do all of them when there is no bake holder.
    platform::GameObject* parent =
        record->forBake && locationBase->bakeObjHolder ? locationBase->bakeObjHolder : baseHolder;
    // The slot's placement is taken as local to the new parent; both bases sit at the origin.
    if (parent) t.SetParent(&parent->transform(), false);
    AddRef(*item);
    return item;
}

platform::GameObject* StageGenerator::GeneratePlaceItem_Unfixed(int id) {
    // There is no slot or rotation to apply here, so the item stays where its creation put it.
    platform::GameObject* item = GeneratePlaceItem_Obj(ResData::path_placeItemUnfixed + std::to_string(id));
    if (item) AddRef(*item);
    return item;
}

void StageGenerator::AddRef(platform::GameObject& obj) {
    if (placeItemRefs) placeItemRefs->AddRef(obj);
}

}  // namespace purr
