// economy — one button of the shop's list: the item's picture, its price, the "sold" mark, the
// lock of the new-pet button, and in the voice list the voice's name.
#pragma once

#include "core/ListItem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Widget.h"

namespace purr {

class BuyList;

class ItemBtn_Buy : public ListItem {
public:
    enum class Type { None = 0, FixedItem = 1, UnfixedItem = 2 };

    int price = 0;  // coin units
    platform::Label* priceTxt = nullptr;
    platform::GameObject* priceHolder = nullptr;  // the price and its coin
    platform::Label* voiceName = nullptr;
    platform::GameObject* soldTxt = nullptr;
    platform::GameObject* lockIcon = nullptr;
    platform::Image* icon = nullptr;  // the picture on the button
    BuyList* buyList = nullptr;
    Type type = Type::None;

    void Initialize(int index, platform::TextureRef sprite, int itemPrice);
    void SetSoldState();
    void Lock();
    // The new pet's picture fills the button.
    void ChangeIconSize();
    void OnClick() override;
    // Back from the selection colour.
    void MakeBtnWhite();
    platform::Button* Btn() const;
};

}  // namespace purr
