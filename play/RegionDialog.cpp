/*
 * Shows the regions as buttons and stores the one pressed. A RegionBtn hands its id to the dialog,
 * which saves it, moves the tint, tells the move dialog and closes.
 */
#include "play/RegionDialog.h"

#include "core/TransMethod.h"
#include "platform/storage/Stores.h"
#include "play/MoveDialog.h"
#include "storage/SaveKey.h"

namespace purr {

void RegionBtn::Awake() {
    if (!button) button = GetComponent<platform::Button>();
    // A handler set before Awake is kept.
    if (button && !button->onClick) button->onClick = [this] { OnClick(); };
}

void RegionBtn::OnClick() {
    if (regionDialog) regionDialog->RegionBtn_OnClick(id);
}

void RegionDialog::Start() {
    selected_ = platform::Stores::Current().GetInt(SaveKey::region, 0);
    for (size_t i = 0; i < regionBtns.size(); ++i) {
        RegionBtn* r = regionBtns[i];
        if (!r || !r->button) continue;
        r->button->label = TransMethod::GetRegionName(static_cast<int>(i));
        r->button->color = static_cast<int>(i) == selected_ ? color_selected : platform::ui_colors::kWhite;
    }
}

void RegionDialog::RegionBtn_OnClick(int id) {
    platform::Stores::Current().SetInt(SaveKey::region, id);
    // Skips numbers outside the list and missing buttons, so a stored region without a button
    // tints nothing.
    auto tint = [this](int index, const platform::Color& c) {
        if (index >= 0 && index < static_cast<int>(regionBtns.size()) && regionBtns[index] &&
            regionBtns[index]->button)
            regionBtns[index]->button->color = c;
    };
    // The old one is cleared first, so pressing the selected region again leaves it tinted.
    tint(selected_, platform::ui_colors::kWhite);
    tint(id, color_selected);
    selected_ = id;
    if (moveDialog) moveDialog->ShowRegion(id);
    Close();
}

}  // namespace purr
