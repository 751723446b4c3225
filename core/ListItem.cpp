#include "core/ListItem.h"

#include "core/ListDialog.h"
#include "platform/ui/Widget.h"

namespace purr {

void ListItem::Awake() {
    // The row's own button presses the row, unless the template gave it something else to do.
    if (auto* button = GetComponent<platform::Button>(); button && !button->onClick)
        button->onClick = [this] { OnClick(); };
}

void ListItem::Init(int itemId, ListDialog* owner) {
    id = itemId;
    dialog = owner;
}

void ListItem::OnClick() {
    if (dialog) dialog->OnItemClicked(*this);
}

platform::Color ListItem::GetSelectedColor() { return platform::ui_colors::kSelected; }

void ListItem::MakeBtnGreen() {
    if (img) {
        img->color = GetSelectedColor();
    } else if (auto* button = GetComponent<platform::Button>()) {
        button->color = GetSelectedColor();
    }
}

}  // namespace purr
