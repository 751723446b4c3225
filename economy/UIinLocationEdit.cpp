/*
 * Shows the controls that fit the editor's state and passes their taps on to SlotManager and the
 * dialogs. The three UpdateUI methods switch between the category buttons and the operate buttons.
 * The handlers for OK, back and remove check the state themselves, since each makes sense only
 * while an item is being placed.
 */
#include "economy/UIinLocationEdit.h"

#include "economy/ConfirmDeleteAllDialog.h"
#include "economy/LocationEditManager.h"
#include "economy/LocationItemDialog.h"
#include "economy/SlotManager.h"
#include "sound/SE_LocationEdit.h"

namespace purr {

using State = LocationEditManager::State;

void UIinLocationEdit::Start() { UpdateUI_Top(); }

void UIinLocationEdit::DispAllOperateBtns(bool show) {
    for (platform::GameObject* b : {operateBtn_remove, operateBtn_rotate, operateBtn_ok, operateBtn_back})
        if (b) b->SetActive(show);
    if (operateBtnHolder) operateBtnHolder->SetActive(show);
}

void UIinLocationEdit::UpdateUI_Top() {
    if (cateBtnHolder) cateBtnHolder->SetActive(true);
    DispAllOperateBtns(false);
}

void UIinLocationEdit::UpdateUI_Fixed_Add() {
    if (cateBtnHolder) cateBtnHolder->SetActive(false);
    DispAllOperateBtns(true);
    // Must follow the call that shows every button. A new item has no saved slot yet, so there is
    // nothing to remove.
    if (operateBtn_remove) operateBtn_remove->SetActive(false);
}

void UIinLocationEdit::UpdateUI_Fixed_Existing() {
    if (cateBtnHolder) cateBtnHolder->SetActive(false);
    DispAllOperateBtns(true);
}

void UIinLocationEdit::UnfixedBtn() {
    if (!locationItemDialog) return;
    // Returns only if the dialog is already open on this list; one that is open on the fixed items
    // is opened again with the unfixed ones.
    if (locationItemDialog->IsOpen() && locationItemDialog->state == LocationItemDialog::State::Unfixed) return;
    locationItemDialog->Open(LocationItemDialog::State::Unfixed);
}

void UIinLocationEdit::FixedBtn() {
    if (locationEditManager) locationEditManager->state = State::SelectSlot;
}

void UIinLocationEdit::BackBtn() {
    if (!locationEditManager || !slotManager) return;
    if (locationEditManager->state == State::Fixed_Existing) {
        // An existing item's object may have been moved or turned, so Reset destroys it and has
        // the fixed items set again. A new item was never saved, and dropping it below is enough.
        slotManager->Reset();
    } else if (locationEditManager->state == State::Fixed_Add) {
        slotManager->UnselectSlot();
        locationEditManager->ChangeState(State::Top);
    }
}

void UIinLocationEdit::OKBtn() {
    if (!slotManager || !locationEditManager) return;
    // SaveSlot ends in Reset, which asks for the Top state; that is what makes a repeated tap stop
    // at the next check.
    const State s = locationEditManager->state;
    if (s != State::Fixed_Add && s != State::Fixed_Existing) return;  // a second tap after the first
    slotManager->SaveSlot();
    if (se) se->Play("Set");
}

void UIinLocationEdit::RotateBtn() {
    if (slotManager) slotManager->Rotate();
}

void UIinLocationEdit::RemoveBtn() {
    // SlotManager::Remove empties a stored slot only in this state.
    if (slotManager && locationEditManager && locationEditManager->state == State::Fixed_Existing)
        slotManager->Remove();
}

void UIinLocationEdit::DeleteAllBtn() {
    // Only asks; nothing is deleted by the tap itself.
    if (confirmDeleteAllDialog) confirmDeleteAllDialog->Open();
}

}  // namespace purr
