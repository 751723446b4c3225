/*
 * Turns the device's safe-area insets into anchors on the panel's widget, once at start and only
 * on iOS. The anchors are fractions of screenSize, and offset and size are zeroed so that the
 * anchors alone place the panel.
 */
#include "play/SetSafeArea.h"

#include "core/TransMethod.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace purr {

void SetSafeArea::Start() {
    if (!TransMethod::IsiOSDevice()) return;
    const platform::SafeAreaInsets& in = platform::UiSystem::Of(engine()).SafeArea();
    Area area;
    area.position = {in.left, in.top};
    area.size = screenSize - glm::vec2(in.left + in.right, in.top + in.bottom);
    ApplySafeArea(area);
}

void SetSafeArea::ApplySafeArea(const Area& area) {
    if (applied_ && area == lastSafeArea_) return;
    auto* widget = GetComponent<platform::Widget>();
    if (!widget || screenSize.x <= 0 || screenSize.y <= 0) return;
    // On a 400 by 800 screen with insets of 40 above and 20 below, the area starts at y 40 and is
    // 740 high, so the anchors run from 0.05 to 0.975 in y.
    widget->rect.anchor = area.position / screenSize;
    widget->rect.anchorMax = (area.position + area.size) / screenSize;
    widget->rect.pivot = {0.5f, 0.5f};
    widget->rect.offset = {0.0f, 0.0f};
    widget->rect.size = {0.0f, 0.0f};
    // Recorded only once the widget is set, so a call that returned early can be repeated with the
    // same area.
    lastSafeArea_ = area;
    applied_ = true;
}

}  // namespace purr
