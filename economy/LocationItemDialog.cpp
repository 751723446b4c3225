/*
 * Lists the owned furniture that suits the current location and acts on a press. The mode given to
 * Open decides both which rows SetItems makes and what OnItemClicked does. A fixed item goes to
 * the slot manager for placing and the dialog closes; a toy is switched on or off in the saved
 * assignment and the list stays open. Close resets the mode.
 */
#include "economy/LocationItemDialog.h"

#include <algorithm>

#include "core/ItemData_Place.h"
#include "core/ResData.h"
#include "core/TransData.h"
#include "core/TransMethod.h"
#include "economy/LocationEditManager.h"
#include "economy/LocationSetter_Edit.h"
#include "economy/SlotManager.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Stores.h"
#include "play/ItemSlotHolder.h"
#include "sound/SE_LocationEdit.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"

namespace purr {

using Loc = ItemData_Place::Location;

bool LocationItemDialog::CanPlaceHere(const std::string& path) {
    auto record = platform::Resources::Load<ItemData_Place>(path);
    if (!record) return false;
    if (record->location == Loc::Common) return true;
    // Outside the yard the place counts as indoor. A record that fails to load has already been
    // refused, so its item is not listed.
    return TransMethod::IsInYard() ? record->location == Loc::Outdoor : record->location == Loc::Indoor;
}

std::vector<int> LocationItemDialog::GetExisitngItemList_Fixed() {
    std::vector<int> ids;
    for (int slot = 0; slot < ItemSlotHolder::kSlotCount; ++slot) {
        const int id = LocationSetter::CheckedFixedSlot(slot).first;
        // -1 means an empty slot, and an item standing on several slots is listed once: slots with
        // 4, -1, 4, 7 give 4, 7.
        if (id != -1 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

void LocationItemDialog::Open(State mode) {
    // Set before the base class opens the list, because SetItems picks its rows by it and makes
    // none while it is Closed.
    state = mode;
    ListDialog::Open();
}

ItemBtn_LocationEdit* LocationItemDialog::GenerateItem(int index, ItemBtn_LocationEdit::Type type, bool used) {
    auto* row = dynamic_cast<ItemBtn_LocationEdit*>(ListDialog::GenerateItem(index));
    if (!row) return nullptr;
    row->type = type;
    row->used = used;
    // The id is the last part of the resource path, so fixed and unfixed items may share numbers;
    // the type picks the folder or prefix. If the record does not load, the row remains but gets
    // no picture.
    const std::string path = (type == ItemBtn_LocationEdit::Type::Fixed ? ResData::path_placeItemFixed
                                                                        : ResData::path_placeItemUnfixed) +
                             std::to_string(index);
    if (auto record = platform::Resources::Load<ItemData_Place>(path)) {
        if (row->icon) row->icon->sprite = platform::Resources::Load<platform::Texture>(record->sprite);
    }
    if (used) row->MakeBtnGreen();
    return row;
}

void LocationItemDialog::SetItems() {
    if (state == State::Fixed) {
        // Collected once before the loop, since each call checks every slot.
        const std::vector<int> placed = GetExisitngItemList_Fixed();
        for (int id = 0; id < TransData::COUNT_ITEM_FIXED; ++id) {
            if (!SaveMethod::HaveThis_Fixed(id) || !CanPlaceHere(ResData::path_placeItemFixed + std::to_string(id)))
                continue;
            GenerateItem(id, ItemBtn_LocationEdit::Type::Fixed,
                         std::find(placed.begin(), placed.end(), id) != placed.end());
        }
    } else if (state == State::Unfixed) {
        const std::vector<int> shown = SaveMethod::GetAssignedUnfixedList();
        for (int id = 0; id < TransData::COUNT_ITEM_UNFIXED; ++id) {
            if (!SaveMethod::HaveThis_Unfixed(id) || !CanPlaceHere(ResData::path_placeItemUnfixed + std::to_string(id)))
                continue;
            GenerateItem(id, ItemBtn_LocationEdit::Type::Unfixed,
                         std::find(shown.begin(), shown.end(), id) != shown.end());
        }
    }
}

void LocationItemDialog::OnItemClicked(ListItem& item) {
    if (state == State::Fixed) {
        if (slotManager) slotManager->GenerateEditingObj(item.id);
        // Must come before Close: were the state still Top, Close would unselect the slot that the
        // new item is meant for.
        if (locationEditManager) locationEditManager->ChangeState(LocationEditManager::State::Fixed_Add);
        Close();
    } else if (state == State::Unfixed) {
        std::vector<int> list = SaveMethod::GetAssignedUnfixedList();
        // A press toggles the toy. With 2, 5 saved, pressing 5 leaves 2, while pressing 3 gives 2,
        // 5, 3.
        if (auto it = std::find(list.begin(), list.end(), item.id); it != list.end()) {
            list.erase(it);
            if (se) se->Play("Remove");
        } else {
            list.push_back(item.id);
            if (se) se->Play("Set");
        }
        // Saved before the refresh, because SetItems reads the assigned list again to decide which
        // rows are green.
        platform::Stores::Current().Save(SaveMethod::GetAssignFileName(), SaveKey::unfixed, list);
        UpdateList();
    }
}

void LocationItemDialog::Close() {
    ListDialog::Close();
    state = State::Closed;
    // Top here means that no item is being placed or edited, so the slot chosen for this dialog is
    // let go. In the other states the selection is kept.
    if (locationEditManager && locationEditManager->state == LocationEditManager::State::Top && slotManager)
        slotManager->UnselectSlot();
}

}  // namespace purr
