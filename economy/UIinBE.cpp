/*
 * Colours the category buttons for both screens: callers whiten a whole row with Whiten, then
 * light one button with Activate, skipping null buttons.
 */
#include "economy/UIinBE.h"

namespace purr {

void UIinBE::Whiten(const std::vector<platform::Button*>& buttons) const {
    for (platform::Button* b : buttons)
        if (b) {
            b->color = cateBtnColor_normal;
            b->textColor = platform::ui_colors::kBrown;
        }
}

void UIinBE::Activate(platform::Button* button) const {
    if (!button) return;
    button->color = cateBtnColor_active;
    button->textColor = platform::ui_colors::kWhite;
}

}  // namespace purr
