// economy — the dress-up editor's screen: the pet's name and counter, the categories, the list and
// the change-pet button.
#pragma once

#include <string>

#include "economy/UIinBE.h"

namespace purr {

class EditList;
class GeneralSE;

class UIinEdit : public UIinBE {
public:
    platform::Label* nameTxt = nullptr;
    platform::Label* catIndexTxt = nullptr;
    EditList* editList = nullptr;
    platform::GameObject* changeBtn = nullptr;
    GeneralSE* generalSE = nullptr;

    void EnterCategory(const std::string& type);
    void ChangeBtn();
    void SetNameIndexTxt();
    void ChangeLockedCat();
    void MakeCateBtnWhite();

protected:
    void Start() override;
};

}  // namespace purr
