// economy — the shop's list: one button per item of the open category, in index order, with its
// picture and price; a chosen item is tried on (or heard) before the confirm panel takes it.
#pragma once

#include "core/BuyItemData.h"
#include "core/ListDialog.h"
#include "economy/BuyItemSprites.h"
#include "platform/render/Texture.h"
#include "platform/scene/WeakRef.h"

namespace purr {

class DispCatBody;
class ItemBtn_Buy;
class UIinBuy;
class Voice_BuyEdit;

class BuyList : public ListDialog {
public:
    enum class State { None = 0, Head = 1, Glass = 2, Neck = 3, Back = 4, Voice = 5, Outdoor = 6, Indoor = 7, NewCat = 8 };
    static constexpr int NEW_CAT_EXP = 1800;  // pet 0 at level 3

    State state = State::None;
    const BuyItemSprites* buyItemData = nullptr;
    Voice_BuyEdit* voice_buyEdit = nullptr;
    DispCatBody* dispCatBody = nullptr;
    platform::WeakRef<ItemBtn_Buy> selectedItemBtn;
    UIinBuy* uiInBuy = nullptr;

    void SetItems() override;
    void ChoosePlaceItemBtn();
    ItemBtn_Buy* SetItemBtn(int id, platform::TextureRef sprite, int price, bool sold);
    void OnItemClicked(ItemBtn_Buy& item);
    using ListDialog::OnItemClicked;
    void MakeSelectedItemBtnWhite();
    // The furniture location this category leaves out: 1 (indoor) in the outdoor list, else 2.
    int GetExcept() const;
    // Whether the new-pet button may be pressed now.
    static bool NewCatUnlocked();
    // Whether the home already holds the most pets it can.
    static bool HomeFull();
};

}  // namespace purr
