/*
 * Takes the widget's offset at Start as the base and sets the position from it every frame, so the
 * shift neither adds up nor outlasts the banner.
 */
#include "services/BannerClearance.h"

#include "platform/ads/AdNetwork.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"

namespace purr {

void BannerClearance::Start() {
    if (auto* w = GetComponent<platform::Widget>()) baseY_ = w->rect.offset.y;
}

void BannerClearance::LateUpdate() {
    auto* w = GetComponent<platform::Widget>();
    if (!w) return;
    w->rect.offset.y = baseY_ + (platform::BannerShowing(engine()) ? platform::kBannerCanvasHeight + gap : 0.0f);
}

}  // namespace purr
