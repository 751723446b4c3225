/*
 * Fills in one shop button and passes its presses to the list. `buyList` must be set before
 * Initialize, which reads the list's state to choose the voice look. SetSoldState and Lock both
 * stop presses but show different marks.
 */
#include "economy/ItemBtn_Buy.h"

#include <string>

#include "economy/BuyList.h"
#include "platform/scene/GameObject.h"

namespace purr {

platform::Button* ItemBtn_Buy::Btn() const { return GetComponent<platform::Button>(); }

void ItemBtn_Buy::Initialize(int index, platform::TextureRef sprite, int itemPrice) {
    id = index;
    price = itemPrice;
    if (icon) icon->sprite = std::move(sprite);
    // The stored price is ten times the number shown: 250 reads "25". The division drops any
    // remainder, so 255 reads "25" too.
    if (priceTxt) priceTxt->text = std::to_string(price / 10);
    if (buyList && buyList->state == BuyList::State::Voice) {
        if (icon) icon->color = platform::Color{0, 0, 0, 0.2f};
        if (voiceName) {
            voiceName->text = BuyItemData::GetVoiceName(index);
            voiceName->gameObject().SetActive(true);
        }
    }
}

void ItemBtn_Buy::SetSoldState() {
    if (auto* b = Btn()) b->interactable = false;
    if (priceHolder) priceHolder->SetActive(false);
    if (soldTxt) soldTxt->SetActive(true);
}

void ItemBtn_Buy::Lock() {
    if (auto* b = Btn()) b->interactable = false;
    if (lockIcon) lockIcon->SetActive(true);
    // Changes the alpha alone, so the icon keeps its tint.
    if (icon) icon->color.a = 0.45f;
}

void ItemBtn_Buy::ChangeIconSize() {
    if (icon) icon->rect.size = {110, 110};
}

void ItemBtn_Buy::OnClick() {
    if (buyList) buyList->OnItemClicked(*this);
}

void ItemBtn_Buy::MakeBtnWhite() {
    if (auto* b = Btn()) b->color = platform::ui_colors::kWhite;
}

}  // namespace purr
