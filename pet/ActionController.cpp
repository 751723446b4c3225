#include "pet/ActionController.h"

namespace purr {

void ActionController::Start() {
    if (!catCtrl) catCtrl = GetComponent<CatCtrl_AI>();
}

void ActionController::AutoAction() {
    // No tricks to pick from yet: the pet settles where it is.
    if (catCtrl) catCtrl->ReturnStill(CatCtrl_AI::ReturnStillMode::NoMotionChange);
}

void ActionController::ExeAction(int actionId) {
    if (!catCtrl) return;
    catCtrl->PreAction();
    runningActionId = actionId;
    // Until tricks can be performed, one asked for ends at once.
    FinishAction(false, CatCtrl_AI::ReturnStillMode::StandSit);
}

void ActionController::FinishAction(bool /*manual*/, CatCtrl_AI::ReturnStillMode stillMode) {
    runningActionId = -1;
    onSizeChangeAction = false;
    if (catCtrl) catCtrl->ReturnStill(stillMode);
}

}  // namespace purr
