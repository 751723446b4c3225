/*
 * Keeps the editor's current mode and switches the controls to match. The mode is stored first,
 * even with no UI attached, and SelectSlot leaves the controls as they are.
 */
#include "economy/LocationEditManager.h"

#include "core/TransMethod.h"
#include "economy/UIinLocationEdit.h"

namespace purr {

void LocationEditManager::Awake() { TransMethod::DestroyPlaySceneMusic(); }

void LocationEditManager::ChangeState(State next) {
    state = next;
    if (!uiInLocationEdit) return;
    switch (next) {
        case State::Top: uiInLocationEdit->UpdateUI_Top(); break;
        case State::Fixed_Add: uiInLocationEdit->UpdateUI_Fixed_Add(); break;
        case State::Fixed_Existing: uiInLocationEdit->UpdateUI_Fixed_Existing(); break;
        case State::SelectSlot: break;
    }
}

}  // namespace purr
