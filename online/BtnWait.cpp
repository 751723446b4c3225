/*
 * Keeps a button from being pressed for `waitTime` seconds after use, with the picture's fill
 * showing the progress; enabling the component ends any wait.
 */
#include "online/BtnWait.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace purr {

void BtnWait::OnEnable() {
    waiting_ = false;
    if (btn) btn->interactable = true;
    if (img) img->fillAmount = 1.0f;
}

void BtnWait::StartWait() {
    if (!btn || !btn->gameObject().ActiveInHierarchy()) return;
    waiting_ = true;
    elapsed_ = 0.0f;
    btn->interactable = false;
    if (img) img->fillAmount = 0.0f;
}

void BtnWait::Update() {
    if (!waiting_) return;
    elapsed_ += engine().Time().deltaTime;
    // The lower bound avoids dividing by zero when `waitTime` is 0, and the fill stops at 1.
    if (img) img->fillAmount = std::min(1.0f, elapsed_ / std::max(waitTime, 1e-3f));
    if (elapsed_ >= waitTime) {
        waiting_ = false;
        if (btn) btn->interactable = true;
        if (img) img->fillAmount = 1.0f;
    }
}

}  // namespace purr
