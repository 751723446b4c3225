/*
 * Fills a row of the trick menu and acts on its press. The pet is looked up through the lock-on
 * manager at each press, so the row follows whichever pet is locked then, and does nothing without
 * one.
 */
#include "play/ActionItemBtn.h"

#include "core/ActionData.h"
#include "core/DialogCommon.h"
#include "pet/ActionController.h"
#include "pet/CatAI_Stroll.h"
#include "pet/CatCtrl_AI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widget.h"
#include "play/LockOnManager.h"
#include "play/SelectActionDialog.h"

namespace purr {

void ActionItemBtn::Initialize(int actionId, const std::string& dispName, platform::TextureRef sprite) {
    id = actionId;
    if (nameTxt) nameTxt->text = dispName;
    if (icon) {
        icon->sprite = std::move(sprite);
        icon->gameObject().SetActive(icon->sprite != nullptr);
    }
    if (fastIcon) fastIcon->SetActive(actionId == ActionData::FastAirKnead || actionId == ActionData::FastSwing);
}

void ActionItemBtn::OnClick() {
    if (id == ActionData::LearnWords)
        OpenSerifManagerDialog();
    else
        ExeAction();
}

void ActionItemBtn::OpenSerifManagerDialog() {
    // Closes the menu first, so the speech lines do not open on top of it.
    if (dialog) dialog->Close();
    if (lockOnManagerScript && lockOnManagerScript->serifManageDialog) lockOnManagerScript->serifManageDialog->Open();
}

void ActionItemBtn::ExeAction() {
    platform::GameObject* pet = lockOnManagerScript ? lockOnManagerScript->lockedCat : nullptr;
    if (!pet) return;
    auto* ctrl = pet->GetComponent<CatCtrl_AI>();
    auto* actions = pet->GetComponent<ActionController>();
    // Both components are needed before anything changes, so a pet lacking one keeps its state and
    // the menu stays open.
    if (!ctrl || !actions) return;
    if (ctrl->state == CatCtrl_AI::State::Action) {
        // The running trick ends; the menu stays for the next pick.
        actions->FinishAction(true, CatCtrl_AI::ReturnStillMode::StandSit);
        return;
    }
    // A stroll still set would leave the pet with two activities at once, so it is cleared before
    // the state turns to Action.
    if (ctrl->catAI_Stroll) ctrl->catAI_Stroll->type = CatAI_Stroll::Type::None;
    ctrl->state = CatCtrl_AI::State::Action;
    ctrl->elapsedTime = 0;
    actions->ExeAction(id, false);
    if (dialog) dialog->Close();
}

}  // namespace purr
