/*
 * Fills one row of the collection page. Init stores the list, SetParam picks a setter by row id,
 * the setter leaves its counts in `numerator` and `total`, and the labels are then written from
 * those two. That order matters, because the setters reach the icons through `list` and the labels
 * need finished counts. A row shows either an icon or a word, so SetIcon and SetItemName hide each
 * other's widget.
 */
#include "play/Item_CollectionList.h"

#include "core/ActionData.h"
#include "core/LocalizeGeneral.h"
#include "core/TransMethod.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widget.h"
#include "play/ActionBook.h"
#include "play/CollectionList.h"
#include "storage/SaveMethod.h"

namespace purr {

namespace {
// Asks `have` about the ids from 0 to `count` - 1. With a count of 3 and ids 0 and 2 owned, the
// result is 2.
template <class Have>
int CountOwned(int count, Have have) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += have(i) ? 1 : 0;
    return n;
}
}  // namespace

void Item_CollectionList::Init(int rowId, CollectionList* owner) {
    ListItem::Init(rowId, owner);
    list = owner;
    SetParam();
    if (rateTxt) rateTxt->text = std::to_string(numerator) + "/" + std::to_string(total);
    if (percentTxt) percentTxt->text = "(" + std::to_string(TransMethod::GetPercent(numerator, total)) + "%)";
}

void Item_CollectionList::SetParam() {
    switch (id) {
        case 0: SetHat(); break;
        case 1: SetGlass(); break;
        case 2: SetCollar(); break;
        case 3: SetBack(); break;
        case 4: SetVoice(); break;
        case 5: SetPlaceItem(); break;
        // Ids other than 0 to 5 become the tricks row, which shows 0 learned while the list or its
        // action book is not set.
        default:
            total = ActionData::ALL_ACTION_COUNT;
            numerator = list && list->actionBook ? list->actionBook->count_learned : 0;
            SetItemName(LocalizeGeneral::DynamicLocalize("Tricks", "アクション", "Trucos", "Трюки"));
            break;
    }
}

// `total` is both the figure shown and the range of ids asked about, here and in the four setters
// below, so an item with an id past it is not counted.
void Item_CollectionList::SetHat() {
    total = 70;
    numerator = CountOwned(total, SaveMethod::HaveThis_Hat);
    SetIcon(list ? list->icon_head : nullptr);
}
void Item_CollectionList::SetGlass() {
    total = 30;
    numerator = CountOwned(total, SaveMethod::HaveThis_Glass);
    SetIcon(list ? list->icon_glass : nullptr);
}
void Item_CollectionList::SetCollar() {
    total = 13;
    numerator = CountOwned(total, SaveMethod::HaveThis_Collar);
    SetIcon(list ? list->icon_collar : nullptr);
}
void Item_CollectionList::SetBack() {
    total = 16;
    numerator = CountOwned(total, SaveMethod::HaveThis_Back);
    SetIcon(list ? list->icon_back : nullptr);
}
void Item_CollectionList::SetVoice() {
    total = 21;
    numerator = CountOwned(total, SaveMethod::HaveThis_Voice);
    SetIcon(list ? list->icon_voice : nullptr);
}
void Item_CollectionList::SetPlaceItem() {
    total = 23;
    // Fixed and unfixed items have separate id ranges, 0 to 18 and 0 to 3; the two counts must add
    // up to `total`.
    numerator = CountOwned(19, SaveMethod::HaveThis_Fixed) + CountOwned(4, SaveMethod::HaveThis_Unfixed);
    SetIcon(list ? list->icon_place : nullptr);
}

void Item_CollectionList::SetIcon(platform::TextureRef sprite) {
    if (itemIcon) {
        itemIcon->sprite = std::move(sprite);
        itemIcon->gameObject().SetActive(true);
    }
    if (itemName) itemName->gameObject().SetActive(false);
}

void Item_CollectionList::SetItemName(const std::string& name) {
    if (itemIcon) itemIcon->gameObject().SetActive(false);
    if (itemName) {
        itemName->text = name;
        itemName->gameObject().SetActive(true);
    }
}

}  // namespace purr
