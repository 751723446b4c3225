/*
 * Toggles the zoom stick on each click, reading the stick's own active flag as the state, so icons
 * and colour follow it.
 */
#include "play/ZoomBtn.h"

#include "platform/ui/Widget.h"

namespace purr {

void ZoomBtn::Start() {
    if (button) startColor_ = button->color;
}

void ZoomBtn::OnClick() {
    if (!zoomStick) return;
    const bool open = !zoomStick->ActiveSelf();
    zoomStick->SetActive(open);
    if (zoomIcon) zoomIcon->SetActive(!open);
    if (closeIcon) closeIcon->SetActive(open);
    if (button) button->color = open ? closeColor : startColor_;
}

}  // namespace purr
