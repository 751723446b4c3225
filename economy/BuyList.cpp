/*
 * Fills the shop list for the open category and handles taps on its buttons. SetItems walks the
 * catalogue that state selects, so state must be set first, and SetItemBtn turns an index into a
 * button with picture, price and sold mark. Furniture goes through ChoosePlaceItemBtn, which
 * filters by location. OnItemClicked tries wear on or plays a voice, then marks the button and
 * opens the confirm panel.
 */
#include "economy/BuyList.h"

#include <string>

#include "core/ItemData_Place.h"
#include "core/ResData.h"
#include "core/TransData.h"
#include "creation/DispCatBody.h"
#include "economy/ItemBtn_Buy.h"
#include "economy/UIinBuy.h"
#include "platform/resources/Resources.h"
#include "sound/Voice_BuyEdit.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using platform::TextureRef;

namespace {
const std::vector<TextureRef> kNone;
// The pointer to member lets one helper serve all the sprite lists. Without a table it returns the
// empty kNone, in which BuyItemSprites::At finds no picture for any id.
const std::vector<TextureRef>& Sprites(const BuyItemSprites* s, const std::vector<TextureRef> BuyItemSprites::*list) {
    return s ? s->*list : kNone;
}
}  // namespace

bool BuyList::HomeFull() { return SaveMethod::GetNewCatIndex() >= TransData::CAT_COUNT_MAX; }

// Judged by pet 0's experience alone, whichever pet is locked; DEVELOPING opens it regardless.
bool BuyList::NewCatUnlocked() { return TransData::DEVELOPING || SaveMethodCat::GetExp(0) >= NEW_CAT_EXP; }

int BuyList::GetExcept() const { return state == State::Outdoor ? 1 : 2; }

ItemBtn_Buy* BuyList::SetItemBtn(int id, TextureRef sprite, int price, bool sold) {
    // A generated item of another type, or none at all, ends as null here, so callers must test
    // the result before using it.
    auto* btn = dynamic_cast<ItemBtn_Buy*>(GenerateItem(id));
    if (!btn) return nullptr;
    btn->buyList = this;
    btn->Initialize(id, std::move(sprite), price);
    if (sold) btn->SetSoldState();
    return btn;
}

void BuyList::SetItems() {
    switch (state) {
        case State::Head:
            for (int i = 0; i < TransData::COUNT_ITEM_HAT; ++i)
                SetItemBtn(i, BuyItemSprites::At(Sprites(buyItemData, &BuyItemSprites::hat_sprites), i),
                           BuyItemData::hat_prices[static_cast<size_t>(i)], SaveMethod::HaveThis_Hat(i));
            break;
        case State::Glass:
            for (int i = 0; i < TransData::COUNT_ITEM_GLASS; ++i)
                SetItemBtn(i, BuyItemSprites::At(Sprites(buyItemData, &BuyItemSprites::glass_sprites), i),
                           BuyItemData::glass_prices[static_cast<size_t>(i)], SaveMethod::HaveThis_Glass(i));
            break;
        case State::Neck:
            for (int i = 0; i < TransData::COUNT_ITEM_COLLAR; ++i)
                SetItemBtn(i, BuyItemSprites::At(Sprites(buyItemData, &BuyItemSprites::collar_sprites), i),
                           BuyItemData::collar_prices[static_cast<size_t>(i)], SaveMethod::HaveThis_Collar(i));
            break;
        case State::Back:
            for (int i = 0; i < TransData::COUNT_ITEM_BACK; ++i)
                SetItemBtn(i, BuyItemSprites::At(Sprites(buyItemData, &BuyItemSprites::back_sprites), i),
                           BuyItemData::back_prices[static_cast<size_t>(i)], SaveMethod::HaveThis_Back(i));
            break;
        case State::Voice:
            // 0, 1 and 19 come free with every pet.
            for (int i = 2; i < TransData::COUNT_ITEM_VOICE; ++i) {
                if (i == 19) continue;
                SetItemBtn(i, buyItemData ? buyItemData->voiceItemSprite : nullptr,
                           BuyItemData::voice_prices[static_cast<size_t>(i)], SaveMethod::HaveThis_Voice(i));
            }
            break;
        case State::Outdoor:
        case State::Indoor:
            ChoosePlaceItemBtn();
            break;
        case State::NewCat:
            // Passes sold as false, so a new pet is never marked as owned; Lock covers missing
            // experience, and a full home is reported at the tap.
            if (ItemBtn_Buy* btn = SetItemBtn(0, BuyItemSprites::At(Sprites(buyItemData, &BuyItemSprites::newCat_sprites), 0),
                                              BuyItemData::newCat_prices[0], false)) {
                btn->ChangeIconSize();
                if (!NewCatUnlocked()) btn->Lock();
            }
            break;
        case State::None:
            break;
    }
}

void BuyList::ChoosePlaceItemBtn() {
    const int except = GetExcept();
    auto allowed = [except](const std::shared_ptr<const ItemData_Place>& record) {
        // The test rejects one location rather than asking for one, so a record whose location is
        // neither 1 nor 2 appears in both furniture lists.
        return record && static_cast<int>(record->location) != except;
    };
    // The four free pieces are never sold.
    for (int i = 4; i < TransData::COUNT_ITEM_FIXED; ++i) {
        auto record = platform::Resources::Load<ItemData_Place>(ResData::path_placeItemFixed + std::to_string(i));
        // A skipped record leaves the numbering alone: a button's id is its catalogue index, not
        // its place in the list.
        if (!allowed(record)) continue;
        // Fixed and unfixed pieces are numbered separately, so type is what tells id 5 of one kind
        // from id 5 of the other.
        if (ItemBtn_Buy* btn = SetItemBtn(i, platform::Resources::Load<platform::Texture>(record->sprite),
                                          BuyItemData::prices_fixedItems[static_cast<size_t>(i)], SaveMethod::HaveThis_Fixed(i)))
            btn->type = ItemBtn_Buy::Type::FixedItem;
    }
    for (int i = 1; i < TransData::COUNT_ITEM_UNFIXED; ++i) {
        auto record = platform::Resources::Load<ItemData_Place>(ResData::path_placeItemUnfixed + std::to_string(i));
        if (!allowed(record)) continue;
        if (ItemBtn_Buy* btn = SetItemBtn(i, platform::Resources::Load<platform::Texture>(record->sprite),
                                          BuyItemData::prices_unfixedItems[static_cast<size_t>(i)], SaveMethod::HaveThis_Unfixed(i)))
            btn->type = ItemBtn_Buy::Type::UnfixedItem;
    }
}

void BuyList::OnItemClicked(ItemBtn_Buy& item) {
    if (dispCatBody) {
        switch (state) {
            case State::Head: dispCatBody->UpdateHat(item.id); break;
            case State::Glass: dispCatBody->UpdateGlass(item.id); break;
            case State::Neck: dispCatBody->UpdateCollar(item.id); break;
            case State::Back: dispCatBody->UpdateBack(item.id); break;
            default: break;
        }
    }
    if (state == State::Voice && voice_buyEdit) voice_buyEdit->PlayVoice(item.id);
    if (state == State::NewCat && HomeFull()) {
        // Said at the tap rather than behind a lock, which would read as "level too low".
        if (uiInBuy) uiInBuy->ShowToast(2);
        // Leaves before the selection is touched, so this tap turns no button green and does not
        // open the confirm panel.
        return;
    }
    // The old button is whitened before selectedItemBtn is replaced; the other way round, the new
    // one would be whitened and the old one left green. Tapping the chosen button again whitens it
    // and then paints it green.
    MakeSelectedItemBtnWhite();
    selectedItemBtn = &item;
    item.MakeBtnGreen();
    if (uiInBuy) uiInBuy->ShowConfirm(item);
}

void BuyList::MakeSelectedItemBtnWhite() {
    // Before the first choice the reference is empty, and there is nothing to repaint.
    if (ItemBtn_Buy* btn = selectedItemBtn.Get()) btn->MakeBtnWhite();
}

}  // namespace purr
