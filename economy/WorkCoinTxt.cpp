#include "economy/WorkCoinTxt.h"

#include <string>

#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"

namespace purr {

void WorkCoinTxt::Show(int amount) {
    if (!rt) rt = text;
    if (!text || !rt) return;
    if (!initted) {
        originalPosY = rt->rect.offset.y;
        initted = true;
    }
    // A second payment within the two seconds starts the rise again from the bottom.
    rt->rect.offset = {0.0f, originalPosY};
    text->text = "+ " + std::to_string(amount / 10);
    shownFor_ = 0.0f;
    rising_ = true;
    gameObject().SetActive(true);
}

void WorkCoinTxt::Update() {
    if (!rising_ || !rt) return;
    const float dt = engine().Time().deltaTime;
    // Screen y grows downwards: up is less.
    rt->rect.offset.y -= upSpeed * dt;
    shownFor_ += dt;
    if (shownFor_ >= SHOW_DURATION) {
        rising_ = false;
        rt->rect.offset = {0.0f, originalPosY};
        gameObject().SetActive(false);
    }
}

}  // namespace purr
