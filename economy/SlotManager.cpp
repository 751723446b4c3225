/*
 * Carries one piece of furniture from the first tap on a slot to the saved layout. ClickSlotAura
 * picks the slot and, depending on the editor's state, opens the item dialog, takes up the item
 * already there or moves the one in hand. Until SaveSlot or Remove, changes live only in
 * editingSlot, editingRot, itemId and editingObj, while previousSlot remembers where an existing
 * item came from. Reset ends an edit by clearing these and setting the placed items anew.
 */
#include "economy/SlotManager.h"

#include "economy/FingerInst_LocationEdit.h"
#include "economy/LocationEditManager.h"
#include "economy/LocationItemDialog.h"
#include "economy/LocationSetter_Edit.h"
#include "economy/SlotAura.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Storage.h"
#include "play/ItemSlotHolder.h"
#include "sound/SE_LocationEdit.h"
#include "storage/SaveMethod.h"

namespace purr {

using State = LocationEditManager::State;

namespace {
// A slot is stored as item id and angle; the id -1 marks it as empty.
const std::vector<int> kEmptySlot = {-1, 0};
}

// Gives null for a number out of range, so callers may pass -1, the value for no slot, without a
// check of their own.
SlotAura* SlotManager::Aura(int slot) const {
    return slot >= 0 && slot < static_cast<int>(auras.size()) ? auras[static_cast<size_t>(slot)] : nullptr;
}

void SlotManager::AddSlot(SlotAura& aura) {
    // Needs a number of zero or more. Markers may register in any order: number 4 on an empty list
    // makes it five long, with 0 to 3 null until their markers arrive.
    if (aura.num >= static_cast<int>(auras.size())) auras.resize(static_cast<size_t>(aura.num) + 1, nullptr);
    auras[static_cast<size_t>(aura.num)] = &aura;
}

void SlotManager::ShowAllAuras(bool show) {
    for (SlotAura* a : auras)
        if (a) a->gameObject().SetActive(show);
}

void SlotManager::ClickSlotAura(int clicked) {
    if (clicked == editingSlot || !locationEditManager) return;
    if (fingerInst) fingerInst->Hide();
    switch (locationEditManager->state) {
        case State::Top: {
            SlotAura* aura = Aura(clicked);
            if (!aura) return;
            editingSlot = clicked;
            aura->ChangeState(SlotAura::State::Editing);
            if (!aura->contentItem) {
                if (locationItemDialog && !(locationItemDialog->IsOpen() &&
                                            locationItemDialog->state == LocationItemDialog::State::Fixed))
                    locationItemDialog->Open(LocationItemDialog::State::Fixed);
            } else {
                StartEdit_Fixed_Existing();
            }
            break;
        }
        case State::Fixed_Add:
        case State::Fixed_Existing:
            Move(clicked);
            break;
        case State::SelectSlot:
            break;
    }
    if (se) se->Play("TouchSlot");
}

void SlotManager::GenerateEditingObj(int id) {
    itemId = id;
    if (locationSetter) editingObj = locationSetter->GeneratePlaceItem_Fixed(editingSlot, id, 0);
}

void SlotManager::StartEdit_Fixed_Existing() {
    // Noted before any move, because Move overwrites editingSlot and saving must still know which
    // slot to empty.
    previousSlot = editingSlot;
    SlotAura* aura = Aura(editingSlot);
    editingObj = aura ? aura->contentItem : nullptr;
    const auto [id, rot] = LocationSetter::CheckedFixedSlot(editingSlot);
    itemId = id;
    editingRot = rot;
    if (locationEditManager) locationEditManager->ChangeState(State::Fixed_Existing);
}

// Changes the markers, editingSlot and the object's position, but stores nothing. An unknown slot
// returns before the old marker is touched.
void SlotManager::Move(int clicked) {
    SlotAura* next = Aura(clicked);
    if (!next) return;
    if (SlotAura* old = Aura(editingSlot)) old->ChangeState(SlotAura::State::Normal);
    editingSlot = clicked;
    next->ChangeState(SlotAura::State::Editing);
    if (platform::GameObject* obj = editingObj.Get()) obj->transform().SetPosition(next->transform().Position());
}

void SlotManager::EmptyPreviousSlot() {
    if (locationEditManager && locationEditManager->state == State::Fixed_Existing && previousSlot != -1)
        SaveMethod::Save_FixedSlot(previousSlot, kEmptySlot);
}

void SlotManager::SaveSlot() {
    if (editingSlot == -1 || itemId == -1) return;
    {
        // A move empties one slot and fills another: both, or neither.
        platform::SaveBatch batch;
        // Emptying comes first, so an item turned on the spot survives: with both slots at 3, slot
        // 3 is cleared and then written again. Moved from 3 to 5, slot 3 stays empty and 5 gets
        // the item.
        EmptyPreviousSlot();
        SaveMethod::Save_FixedSlot(editingSlot, {itemId, editingRot});
    }
    Reset();
}

void SlotManager::UnselectSlot() {
    // The marker is looked up before editingSlot becomes -1; afterwards it could no longer be
    // found.
    if (SlotAura* aura = Aura(editingSlot)) aura->ChangeState(SlotAura::State::Normal);
    previousSlot = editingSlot = -1;
    editingRot = 0;
    if (platform::GameObject* obj = editingObj.Get()) {
        obj->SetActive(false);
        engine().Destroy(obj);
    }
    editingObj.Reset();
}

void SlotManager::Reset() {
    UnselectSlot();
    itemId = -1;
    if (locationSetter) locationSetter->SetPlaceItems_Fixed();
    if (locationEditManager) locationEditManager->ChangeState(State::Top);
}

void SlotManager::Rotate() {
    editingRot += kRotateStep;
    // Seven steps reach 315; the eighth gives 360 and wraps to 0, so the stored angle stays below
    // a full turn.
    if (editingRot >= 360) editingRot = 0;
    if (platform::GameObject* obj = editingObj.Get())
        obj->transform().SetEulerAngles({0.0f, static_cast<float>(editingRot), 0.0f});
}

void SlotManager::Remove() {
    // Must run before Reset, which clears previousSlot and leaves the Fixed_Existing state that
    // this call checks for.
    EmptyPreviousSlot();
    Reset();
    if (se) se->Play("Remove");
}

void SlotManager::DeleteAll() {
    {
        platform::SaveBatch batch;
        // Goes by slot count rather than by the markers, so a slot with no registered marker is
        // emptied too.
        for (int slot = 0; slot < ItemSlotHolder::kSlotCount; ++slot) SaveMethod::Save_FixedSlot(slot, kEmptySlot);
    }
    if (se) se->Play("DeleteAll");
    if (locationSetter) locationSetter->SetPlaceItems_Fixed();
}

}  // namespace purr
