// economy — the furniture editor's list of owned items that may stand here: fixed ones for the
// chosen slot, or the toys, which are switched on and off for the location.
#pragma once

#include <string>
#include <vector>

#include "core/ListDialog.h"
#include "economy/ItemBtn_LocationEdit.h"

namespace purr {

class LocationEditManager;
class LocationSetter_Edit;
class SE_LocationEdit;
class SlotManager;

class LocationItemDialog : public ListDialog {
public:
    enum class State { Closed = 0, Fixed = 1, Unfixed = 2 };

    LocationSetter_Edit* locationSetter = nullptr;
    LocationEditManager* locationEditManager = nullptr;
    SE_LocationEdit* se = nullptr;
    SlotManager* slotManager = nullptr;
    State state = State::Closed;

    void Open(State mode);
    using ListDialog::Open;
    void SetItems() override;
    // Whether the record at `path` may stand in the current location.
    static bool CanPlaceHere(const std::string& path);
    // The distinct fixed items standing on the slots here.
    static std::vector<int> GetExisitngItemList_Fixed();
    ItemBtn_LocationEdit* GenerateItem(int index, ItemBtn_LocationEdit::Type type, bool used);
    using ListDialog::GenerateItem;
    void OnItemClicked(ListItem& item) override;
    void Close() override;
};

}  // namespace purr
