/*
 * Animates a box that hops, lands with a squash and rests, over and over, while a sparkle turns
 * and pulses on its own rhythm. Enabling the object restarts the clock, so it begins with a hop.
 */
#include "economy/PresentBox.h"

#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace purr {

void PresentBox::OnEnable() { t_ = 0.0f; }

void PresentBox::Update() {
    t_ += engine().Time().deltaTime;
    // The hop takes 0.45 seconds and the landing 0.18; whatever is left of `period` after 0.63 is
    // rest.
    const float phase = std::fmod(t_, period);
    constexpr float kHop = 0.45f;  // seconds in the air
    float y = 0.0f, squash = 1.0f, roll = 0.0f;
    if (phase < kHop) {
        const float u = phase / kHop;
        // A parabola: zero at both ends and exactly `hopHeight` at u = 0.5.
        y = hopHeight * 4.0f * u * (1.0f - u);
        roll = 7.0f * std::sin(u * 6.2831853f);
    } else if (phase < kHop + 0.18f) {
        const float u = (phase - kHop) / 0.18f;  // landing: a squash that springs back
        squash = 1.0f - 0.12f * std::sin(u * 3.14159265f);
    }
    if (body) {
        body->SetLocalPosition({0.0f, y, 0.0f});
        // At the deepest squash, 0.88, the sides widen to 1.06.
        body->SetLocalScale({1.0f + (1.0f - squash) * 0.5f, squash, 1.0f + (1.0f - squash) * 0.5f});
        body->SetLocalEulerAngles({0.0f, 0.0f, roll});
    }
    if (sparkle) {
        const float s = 0.7f + 0.3f * std::sin(t_ * 5.0f);
        sparkle->SetLocalScale(glm::vec3(s));
        sparkle->SetLocalEulerAngles({0.0f, t_ * 90.0f, 0.0f});
    }
}

}  // namespace purr
