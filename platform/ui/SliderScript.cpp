/*
 * Turns a value into a point on the slider's track, then feeds a pointer press and a release there
 * with a frame run after each, so the UI meets them in separate input steps.
 */
#include "platform/ui/SliderScript.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace purr::platform {

std::string SlideTo(Engine& engine, std::string_view sliderName, float value, const std::function<void()>& step) {
    auto* slider = FindShownWidget<Slider>(engine, std::string(sliderName));
    if (!slider) return "no shown slider named \"" + std::string(sliderName) + "\"";
    if (!slider->interactable) return "slider \"" + std::string(sliderName) + "\" is not interactable";
    const WidgetPlacement* where = nullptr;
    const std::vector<WidgetPlacement> layout = UiSystem::Of(engine).Layout();
    for (const WidgetPlacement& p : layout)
        if (p.widget == slider) where = &p;
    if (!where || !where->visible) return "slider \"" + std::string(sliderName) + "\" is not on screen";
    const float range = slider->maxValue - slider->minValue;
    // With a range of 0 to 10, value 2.5 gives t 0.25: a track 200 wide starting at x 100 is
    // pressed at x 150. Equal ends would divide by zero.
    const float t = range != 0 ? std::clamp((value - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
    const glm::vec2 point{where->rect.min.x + where->rect.Size().x * t, where->rect.Center().y};
    Input& in = Input::Of(engine);
    in.FeedPointerPress(point);
    step();
    in.FeedPointerRelease(point);
    step();
    return {};
}

}  // namespace purr::platform
