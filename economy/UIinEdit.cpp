/*
 * Dresses the locked pet, whose index is kept in the save data rather than in this class. Start
 * and ChangeBtn bring the name and counter in line with that index, while EnterCategory chooses
 * which kind of wear the list shows.
 */
#include "economy/UIinEdit.h"

#include "core/TransMethod.h"
#include "creation/DispCatBody.h"
#include "economy/EditList.h"
#include "sound/GeneralSE.h"
#include "storage/SaveMethod.h"

namespace purr {

void UIinEdit::Start() {
    // The last index is 0 when there is a single pet, so there is nothing to change to or count.
    if (SaveMethod::GetLastCatIndex() == 0) {
        if (changeBtn) changeBtn->SetActive(false);
        if (catIndexTxt) catIndexTxt->gameObject().SetActive(false);
    }
    SetNameIndexTxt();
    EnterCategory("Head");
}

void UIinEdit::SetNameIndexTxt() {
    const int pet = SaveMethod::GetLockedCatIndex();
    if (nameTxt) TransMethod::SetNameTxt(*nameTxt, pet);
    // Indices start at 0 and the text at 1: pet 2 with last index 4 reads "3/5".
    if (catIndexTxt)
        catIndexTxt->text = std::to_string(pet + 1) + "/" + std::to_string(SaveMethod::GetLastCatIndex() + 1);
}

void UIinEdit::MakeCateBtnWhite() { Whiten(WearCategoryButtons()); }

void UIinEdit::EnterCategory(const std::string& type) {
    MakeCateBtnWhite();
    const std::pair<const char*, platform::Button*> buttons[] = {{"Head", cateBtnImg_head},
                                                                 {"Glass", cateBtnImg_glass},
                                                                 {"Neck", cateBtnImg_neck},
                                                                 {"Back", cateBtnImg_back},
                                                                 {"Voice", cateBtnImg_voice}};
    for (int i = 0; i < 5; ++i)
        if (type == buttons[i].first) {
            Activate(buttons[i].second);
            // The position in the table is the state's value, so the order of the rows must match
            // EditList::State.
            if (editList) editList->state = static_cast<EditList::State>(i);
        }
    if (editList) editList->UpdateList();
}

void UIinEdit::ChangeLockedCat() {
    const int next = SaveMethod::GetLockedCatIndex() + 1;
    // Wraps past the last pet: with last index 2 the choice runs 0, 1, 2, 0.
    SaveMethod::SaveLockedCatIndex(next > SaveMethod::GetLastCatIndex() ? 0 : next);
}

void UIinEdit::ChangeBtn() {
    if (generalSE) generalSE->Play("ChangeBtn");
    // The new index must be saved before the calls below; SetNameIndexTxt reads it back from the
    // save data.
    ChangeLockedCat();
    if (dispCatBody) dispCatBody->SetCat();
    SetNameIndexTxt();
    if (editList) editList->UpdateList();
}

}  // namespace purr
