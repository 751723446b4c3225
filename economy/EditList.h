// economy — the dress-up list: the "off" button, then every owned item of the category; a press
// puts it on the pet and stores it at once.
#pragma once

#include "core/ListDialog.h"
#include "economy/BuyItemSprites.h"
#include "platform/scene/Engine.h"

namespace purr {

class DispCatBody;
class ItemBtn_Edit;
class UIinEdit;
class Voice_BuyEdit;

class EditList : public ListDialog {
public:
    enum class State { Head = 0, Glass = 1, Neck = 2, Back = 3, Voice = 4 };

    State state = State::Head;
    const BuyItemSprites* buyItemData = nullptr;
    Voice_BuyEdit* voice_buyEdit = nullptr;
    DispCatBody* dispCatBody = nullptr;
    UIinEdit* uiInEdit = nullptr;
    platform::Prefab offBtnTemplate;  // carries an EditOffBtn

    void SetItems() override;
    void SetEditOffBtn();
    ItemBtn_Edit* SetItemBtn(int id, platform::TextureRef sprite);
    void OnItemClicked(int num) override;
    using ListDialog::OnItemClicked;
};

}  // namespace purr
