/*
 * Builds the list of owned items for one category and applies a press to the pet. SetItems walks
 * the category's ids, skips those not owned and has each button compare itself with the pet's
 * stored record. Item buttons and the off button both end in OnItemClicked, which updates the
 * preview or plays the voice, saves the choice and then refreshes the list.
 */
#include "economy/EditList.h"

#include "core/TransData.h"
#include "creation/DispCatBody.h"
#include "economy/ItemBtn_Edit.h"
#include "sound/Voice_BuyEdit.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

void EditList::SetEditOffBtn() {
    if (!offBtnTemplate.build) return;
    // Without a content holder the button goes under the list's own transform.
    platform::GameObject& o = engine().Instantiate(offBtnTemplate, content ? content : &transform());
    o.SetName(offBtnTemplate.name);
    if (auto* off = o.GetComponent<EditOffBtn>()) off->editList = this;
}

ItemBtn_Edit* EditList::SetItemBtn(int id, platform::TextureRef sprite) {
    // The cast gives null when the generated item is of another type, so callers test the result
    // before using it.
    auto* btn = dynamic_cast<ItemBtn_Edit*>(GenerateItem(id));
    if (btn) btn->Initialize(id, std::move(sprite), this);
    return btn;
}

void EditList::SetItems() {
    struct Category {
        int count;
        bool (*owned)(int);
        const std::vector<platform::TextureRef> BuyItemSprites::*sprites;
        std::string_view key;
        // Taken when the pet's record has no such key. Ids start at 0, so -1 matches no item
        // button and nothing turns green.
        int def;
    };
    auto fill = [this](const Category& c) {
        SetEditOffBtn();
        for (int i = 0; i < c.count; ++i) {
            if (!c.owned(i)) continue;
            // Missing sprite data costs the button its picture, not its place in the list.
            if (ItemBtn_Edit* btn = SetItemBtn(i, buyItemData ? BuyItemSprites::At(buyItemData->*c.sprites, i) : nullptr))
                btn->ChangeToSelectedColorInEdit(c.key, c.def);
        }
    };
    switch (state) {
        case State::Head:
            fill({TransData::COUNT_ITEM_HAT, &SaveMethod::HaveThis_Hat, &BuyItemSprites::hat_sprites, SaveKey::hat, -1});
            break;
        case State::Glass:
            fill({TransData::COUNT_ITEM_GLASS, &SaveMethod::HaveThis_Glass, &BuyItemSprites::glass_sprites, SaveKey::glass, -1});
            break;
        case State::Neck:
            fill({TransData::COUNT_ITEM_COLLAR, &SaveMethod::HaveThis_Collar, &BuyItemSprites::collar_sprites, SaveKey::collar,
                  -1});
            break;
        case State::Back:
            fill({TransData::COUNT_ITEM_BACK, &SaveMethod::HaveThis_Back, &BuyItemSprites::back_sprites, SaveKey::back, -1});
            break;
        case State::Voice:
            // No "off" here: a pet always has a voice.
            for (int i = 0; i < TransData::COUNT_ITEM_VOICE; ++i) {
                if (!SaveMethod::HaveThis_Voice(i)) continue;
                if (ItemBtn_Edit* btn = SetItemBtn(i, buyItemData ? buyItemData->voiceItemSprite : nullptr)) {
                    btn->SetVoiceState();
                    // The default is 0 here, so a pet with no stored voice shows voice 0 as
                    // chosen, if it is owned.
                    btn->ChangeToSelectedColorInEdit(SaveKey::voice, 0);
                }
            }
            break;
    }
}

// `num` is an item id, or -1 from the off button, which is saved as it is for the four worn
// categories.
void EditList::OnItemClicked(int num) {
    const int pet = SaveMethod::GetLockedCatIndex();
    switch (state) {
        case State::Head:
            if (dispCatBody) dispCatBody->UpdateHat(num);
            SaveMethodCat::SaveHat(pet, num);
            break;
        case State::Glass:
            if (dispCatBody) dispCatBody->UpdateGlass(num);
            SaveMethodCat::SaveGlass(pet, num);
            break;
        case State::Neck:
            if (dispCatBody) dispCatBody->UpdateCollar(num);
            SaveMethodCat::SaveCollar(pet, num);
            break;
        case State::Back:
            if (dispCatBody) dispCatBody->UpdateBack(num);
            SaveMethodCat::SaveBack(pet, num);
            break;
        case State::Voice:
            // Leaves before the save, so -1 never gets into the voice record from here.
            if (num < 0) return;
            if (voice_buyEdit) voice_buyEdit->PlayVoice(num);
            SaveMethodCat::SaveVoice(pet, num);
            break;
    }
    // Must follow the save: the green mark is worked out from the stored record, not from the
    // press.
    UpdateList();
}

}  // namespace purr
