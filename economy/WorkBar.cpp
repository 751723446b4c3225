/*
 * Fills a slider from empty to full over the seconds given to Show.
 */
#include "economy/WorkBar.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"

namespace purr {

void WorkBar::Show(float duration) {
    // Update divides by this, so zero or less becomes one second.
    dur = duration > 0 ? duration : 1.0f;
    elapsed_ = 0.0f;
    if (slider) slider->SetValue(0.0f);
    gameObject().SetActive(true);
}

void WorkBar::Hide() { gameObject().SetActive(false); }

void WorkBar::Update() {
    const float dt = engine().Time().deltaTime;
    if (elapsed_ >= dur) return;
    elapsed_ += dt;
    if (slider) slider->SetValue(std::min(1.0f, slider->value + dt / dur));
}

}  // namespace purr
