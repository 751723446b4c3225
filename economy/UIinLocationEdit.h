// economy — the furniture editor's controls: at the top the toys and clear-all buttons and the way
// out; while placing, remove, rotate, OK and back.
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace purr {

class ConfirmDeleteAllDialog;
class LocationEditManager;
class LocationItemDialog;
class SE_LocationEdit;
class SlotManager;

class UIinLocationEdit : public platform::Component {
public:
    platform::GameObject* cateBtnHolder = nullptr;
    platform::GameObject* operateBtnHolder = nullptr;
    platform::GameObject* operateBtn_remove = nullptr;
    platform::GameObject* operateBtn_rotate = nullptr;
    platform::GameObject* operateBtn_ok = nullptr;
    platform::GameObject* operateBtn_back = nullptr;
    platform::GameObject* deleteAllBtn = nullptr;
    SlotManager* slotManager = nullptr;
    LocationItemDialog* locationItemDialog = nullptr;
    LocationEditManager* locationEditManager = nullptr;
    ConfirmDeleteAllDialog* confirmDeleteAllDialog = nullptr;
    SE_LocationEdit* se = nullptr;

    void UnfixedBtn();
    void BackBtn();
    void OKBtn();
    void RotateBtn();
    void RemoveBtn();
    void DeleteAllBtn();
    void FixedBtn();
    void UpdateUI_Top();
    void UpdateUI_Fixed_Add();
    void UpdateUI_Fixed_Existing();
    void DispAllOperateBtns(bool show);

protected:
    void Start() override;
};

}  // namespace purr
