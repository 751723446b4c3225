/*
 * Turns a press and its drags, in screen points, into a stick value and passes it to the input
 * stick when drives is set. PointerDown fixes the base that later drags measure from. Letting go
 * or being disabled returns knob and value to zero.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace purr::platform {

void Joystick::SetValue(glm::vec2 v) {
    value_ = v;
    if (drives) Input::Of(engine()).SetStickValue(*drives, v);
}

void Joystick::PointerDown(glm::vec2 point, glm::vec2 restCentre, float pointsPerUnit) {
    held_ = true;
    base_ = mode == JoystickMode::Floating ? point : restCentre;
    PointerDrag(point, pointsPerUnit);
}

void Joystick::PointerDrag(glm::vec2 point, float pointsPerUnit) {
    if (!held_) return;
    const float reach = std::max(1.0f, radius * pointsPerUnit);
    glm::vec2 d = point - base_;
    const float len = glm::length(d);
    // With radius 90 and 2 points per unit, reach is 180; a 360-point drag is halved and reads as
    // 1.
    if (len > reach) d *= reach / len;
    knob_ = d;
    glm::vec2 v(d.x / reach, -d.y / reach);  // screen y runs down, the stick's up is +
    if (glm::length(v) < deadZone) v = glm::vec2(0.0f);
    SetValue(glm::clamp(v, -1.0f, 1.0f));
}

void Joystick::PointerUp() {
    held_ = false;
    knob_ = glm::vec2(0.0f);
    SetValue(glm::vec2(0.0f));
}

void Joystick::OnDisable() {
    if (held_ || value_ != glm::vec2(0.0f)) PointerUp();
}

}  // namespace purr::platform
