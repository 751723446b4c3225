/*
 * Grows the panel's x and y scale evenly from 0 to 1, starting over each time it is enabled.
 */
#include "play/MagnifyAnim.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace purr {

void MagnifyAnim::OnEnable() {
    elapsed_ = 0.0f;
    scale_ = 0.0f;
    transform().SetLocalScale({0.0f, 0.0f, 1.0f});
}

void MagnifyAnim::Update() {
    if (scale_ >= 1.0f) return;
    const float dt = engine().Time().deltaTime;
    elapsed_ += dt;
    // With the default 0.15, a frame of 0.03 s adds 0.2. A duration of zero or less jumps to full
    // size, which also avoids dividing by zero.
    scale_ = duration > 0 ? std::min(1.0f, scale_ + dt / duration) : 1.0f;
    if (elapsed_ >= duration) scale_ = 1.0f;
    transform().SetLocalScale({scale_, scale_, 1.0f});
}

}  // namespace purr
