/*
 * Runs the shop from group to category to item to purchase. GroupBtn opens a group and enters its
 * first category, EnterCategory sets buyList->state and refreshes the list, and ConfirmOKBtn reads
 * that same state to decide how the chosen item is bought and saved. The choice is held in
 * buyList->selectedItemBtn; ResetItemSelect clears it and closes the confirm panel on a change of
 * category, after a purchase, on cancel and on the way back.
 */
#include "economy/UIinBuy.h"

#include "core/LocalizeGeneral.h"
#include "core/TransData.h"
#include "creation/DispCatBody.h"
#include "economy/BuyList.h"
#include "economy/BuyToast.h"
#include "economy/ItemBtn_Buy.h"
#include "pet/CatAnim.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Storage.h"
#include "sound/SoundPrefs.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using L = LocalizeGeneral;
using State = BuyList::State;

void UIinBuy::Start() {
    UpdateCoinDisp();
    if (dispCatBody) dispCatBody->Naked();
    // Keeps the source's own volume as the base that PlayBuySE scales by the sound setting.
    if (seAS) vol_buySound = seAS->volume;
    if (screenGroup) screenGroup->SetActive(false);
    if (screenTop) screenTop->SetActive(true);
    if (confirmPanel) confirmPanel->SetActive(false);
}

void UIinBuy::UpdateCoinDisp() {
    // Ten stored units make one shown coin and the division drops the rest: 1000 shows as 100, and
    // so does 1009.
    if (coinTxt) coinTxt->text = std::to_string(SaveMethod::GetCoin() / 10);
}

void UIinBuy::GroupBtn(const std::string& group) {
    if (screenTop) screenTop->SetActive(false);
    if (screenGroup) screenGroup->SetActive(true);
    // Both button rows go off first, so switching groups leaves only the row turned on below. The
    // new-pet group has no row.
    if (cateBtnHolder_forBody) cateBtnHolder_forBody->SetActive(false);
    if (cateBtnHolder_forPlace) cateBtnHolder_forPlace->SetActive(false);
    if (group == FOR_BODY) {
        if (cateBtnHolder_forBody) cateBtnHolder_forBody->SetActive(true);
        EnterCategory("Head");
    } else if (group == FOR_PLACE) {
        if (cateBtnHolder_forPlace) cateBtnHolder_forPlace->SetActive(true);
        if (dispCatBody) dispCatBody->HideBody();
        EnterCategory("Outdoor");
    } else if (group == NEW_CAT) {
        if (dispCatBody) dispCatBody->HideBody();
        EnterCategory("NewCat");
    }
}

void UIinBuy::MakeCateBtnWhite(const std::string& group) {
    if (group == FOR_BODY) Whiten(WearCategoryButtons());
    if (group == FOR_PLACE) Whiten({cateBtnImg_outdoor, cateBtnImg_indoor});
}

// Turns a category name into a list state. A name in the table also lights its button; NewCat has
// no button and is handled apart. An unknown name returns before the selection or the list is
// touched.
void UIinBuy::EnterCategory(const std::string& type) {
    if (!buyList) return;
    struct Entry {
        const char* name;
        State state;
        platform::Button* UIinBuy::*button;
        bool body;
    };
    static const Entry entries[] = {
        {"Head", State::Head, &UIinBuy::cateBtnImg_head, true},
        {"Glass", State::Glass, &UIinBuy::cateBtnImg_glass, true},
        {"Neck", State::Neck, &UIinBuy::cateBtnImg_neck, true},
        {"Back", State::Back, &UIinBuy::cateBtnImg_back, true},
        {"Voice", State::Voice, &UIinBuy::cateBtnImg_voice, true},
        {"Outdoor", State::Outdoor, &UIinBuy::cateBtnImg_outdoor, false},
        {"Indoor", State::Indoor, &UIinBuy::cateBtnImg_indoor, false},
    };
    bool known = false;
    for (const Entry& e : entries) {
        if (type != e.name) continue;
        MakeCateBtnWhite(e.body ? FOR_BODY : FOR_PLACE);
        // Has to follow the whitening of the group, which would otherwise paint over the active
        // colour.
        Activate(this->*e.button);
        buyList->state = e.state;
        known = true;
    }
    if (type == NEW_CAT) {
        buyList->state = State::NewCat;
        known = true;
    }
    if (!known) return;
    ResetItemSelect();
    buyList->UpdateList();
}

void UIinBuy::ResetItemSelect() {
    if (dispCatBody) dispCatBody->Naked();
    if (buyList) {
        buyList->MakeSelectedItemBtnWhite();
        buyList->selectedItemBtn.Reset();
    }
    if (confirmPanel) confirmPanel->SetActive(false);
}

void UIinBuy::ShowConfirm(const ItemBtn_Buy& item) {
    if (confirmTxt) {
        // The price is in stored units like the balance, so 2500 is asked for as 250 coins.
        const std::string coins = std::to_string(item.price / 10);
        confirmTxt->text = buyList && buyList->state == State::NewCat
                               ? L::DynamicLocalize("A new pet for " + coins + " coins?", "新しいペットを" + coins + "コインで迎えますか？",
                                                    "¿Una mascota nueva por " + coins + " monedas?",
                                                    "Новый питомец за " + coins + " монет?")
                               : L::DynamicLocalize("Buy for " + coins + " coins?", coins + "コインで買いますか？",
                                                    "¿Comprar por " + coins + " monedas?", "Купить за " + coins + " монет?");
    }
    if (confirmPanel) confirmPanel->SetActive(true);
}

// Reads buyList without a null check, so the caller must have made one, as ConfirmOKBtn does.
// Outdoor and indoor lists can hold both kinds of furniture, so there the item's type picks the
// record to look in, not the state.
bool UIinBuy::AlreadyOwned(const ItemBtn_Buy& item) const {
    switch (buyList->state) {
        case State::Head: return SaveMethod::HaveThis_Hat(item.id);
        case State::Glass: return SaveMethod::HaveThis_Glass(item.id);
        case State::Neck: return SaveMethod::HaveThis_Collar(item.id);
        case State::Back: return SaveMethod::HaveThis_Back(item.id);
        case State::Voice: return SaveMethod::HaveThis_Voice(item.id);
        case State::Outdoor:
        case State::Indoor:
            return item.type == ItemBtn_Buy::Type::FixedItem ? SaveMethod::HaveThis_Fixed(item.id)
                                                              : SaveMethod::HaveThis_Unfixed(item.id);
        default: return false;
    }
}

void UIinBuy::ConfirmOKBtn() {
    if (!buyList || leaving_) return;
    ItemBtn_Buy* item = buyList->selectedItemBtn.Get();
    if (!item) return;  // nothing chosen: a second tap after the purchase
    // Tested before the coins, so a player with a full home gets that toast even when the price is
    // also out of reach.
    if (buyList->state == State::NewCat && BuyList::HomeFull()) {
        // Creation would have nowhere to put the pet.
        ResetItemSelect();
        ShowToast(2);
        return;
    }
    // Both sides are in stored units, without the division used for display. Having exactly the
    // price is enough and leaves 0.
    if (SaveMethod::GetCoin() < item->price) {
        ShowToast(0);
        return;
    }
    const int id = item->id;
    const int price = item->price;
    if (buyList->state == State::NewCat) {
        // Paid when the new pet is finished.
        leaving_ = true;
        // leaving_ is never cleared here, so further taps on OK return at the top while the making
        // scene loads.
        if (loadingPanel) loadingPanel->SetActive(true);
        engine().Scenes().LoadScene(TransData::makingScene);
        return;
    }
    if (AlreadyOwned(*item)) {
        // Never paid twice for one thing.
        ResetItemSelect();
        buyList->UpdateList();
        return;
    }
    {
        // Coins and ownership land together, or neither does.
        platform::SaveBatch batch;
        // Wear is recorded as owned and also saved on the locked pet in the same step; furniture
        // is only recorded as owned.
        const int pet = SaveMethod::GetLockedCatIndex();
        switch (buyList->state) {
            case State::Head:
                SaveMethod::Save_HaveHat(id);
                SaveMethodCat::SaveHat(pet, id);
                break;
            case State::Glass:
                SaveMethod::Save_HaveGlass(id);
                SaveMethodCat::SaveGlass(pet, id);
                break;
            case State::Neck:
                SaveMethod::Save_HaveCollar(id);
                SaveMethodCat::SaveCollar(pet, id);
                break;
            case State::Back:
                SaveMethod::Save_HaveBack(id);
                SaveMethodCat::SaveBack(pet, id);
                break;
            case State::Voice:
                SaveMethod::Save_HaveVoice(id);
                SaveMethodCat::SaveVoice(pet, id);
                break;
            case State::Outdoor:
            case State::Indoor:
                if (item->type == ItemBtn_Buy::Type::FixedItem)
                    SaveMethod::Save_HaveFixed(id);
                else
                    SaveMethod::Save_HaveUnfixed(id);
                break;
            default:
                // Leaves before ChangeCoin, so a state without a case here costs nothing.
                return;
        }
        SaveMethod::ChangeCoin(-price);
    }
    UpdateCoinDisp();
    ResetItemSelect();
    buyList->UpdateList();
    ShowToast(1);
    PlayBuySE();
}

void UIinBuy::ConfirmCancelBtn() { ResetItemSelect(); }

void UIinBuy::BackBtn() {
    if (dispCatBody) dispCatBody->ShowBody();
    if (buyList) {
        const State s = buyList->state;
        // These categories belong to the groups that hide the pet's body, so the pet is put back
        // into its sitting pose. The test needs the old state, which is why None is set only at
        // the end.
        if ((s == State::Outdoor || s == State::Indoor || s == State::NewCat) && catAnim)
            catAnim->SetAnim(CatAnim::SIT_DIRECT);
    }
    // Comes before DeleteItems, so the selection is cleared while the list's buttons are still
    // there.
    ResetItemSelect();
    if (buyList) buyList->DeleteItems();
    if (screenGroup) screenGroup->SetActive(false);
    if (screenTop) screenTop->SetActive(true);
    if (buyList) buyList->state = State::None;
}

void UIinBuy::ShowToast(int type) {
    if (!toast.build) return;
    // Only one toast stands at a time: a quick second one replaces the first. The weak reference
    // gives null once the old toast is gone, so it is not destroyed twice.
    if (platform::GameObject* old = shownToast_.Get()) engine().Destroy(old);
    platform::GameObject& t = engine().Instantiate(toast, safeAreaPanel ? &safeAreaPanel->transform() : nullptr);
    shownToast_ = &t;
    if (auto* bt = t.GetComponent<BuyToast>()) {
        if (type == 0)
            bt->NotEnough();
        else if (type == 2)
            bt->HomeFull();
        else
            bt->Bought();
    }
}

void UIinBuy::PlayBuySE() {
    if (!seAS) return;
    // Computed from the base each time, not from the current volume. With a base of 0.8 and a
    // setting of 0.5 each purchase plays at 0.4; scaling the last result would fade it to 0.2
    // next.
    seAS->volume = vol_buySound * SoundPrefs::SE();
    seAS->PlayOneShot(seAS->clip, 1.0f, "effect");
}

}  // namespace purr
