/*
 * Turns PlayLinks::otherApps into list rows and opens the address of the tapped one; a row's index
 * is also its entry's index in that table.
 */
#include "play/MoreAppsDialog.h"

#include <string>

#include "core/ListItem.h"
#include "platform/ui/Widget.h"
#include "play/PlayLinks.h"

namespace purr {

namespace {
constexpr float kFirstRowY = 110.0f, kRowStep = 96.0f;
}

void MoreAppsDialog::SetItems() {
    for (size_t i = 0; i < PlayLinks::otherApps.size(); ++i)
        if (ListItem* row = GenerateItem(static_cast<int>(i)))
            if (auto* button = row->GetComponent<platform::Button>()) {
                button->label = std::string(PlayLinks::otherApps[i].name);
                // Row 0 lands at 110, row 1 at 206, row 2 at 302.
                button->rect.offset.y = kFirstRowY + kRowStep * static_cast<float>(i);  // one under another
            }
}

void MoreAppsDialog::OnItemClicked(int index) {
    // Checked while still signed: a negative index cast to size_t would become huge.
    if (index >= 0 && index < static_cast<int>(PlayLinks::otherApps.size()))
        PlayLinks::Open(PlayLinks::otherApps[static_cast<size_t>(index)].url);
}

}  // namespace purr
