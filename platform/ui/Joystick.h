// platform/ui — an on-screen stick for the third-person modes: two axes, each −1..1 (right and up
// are positive). Fixed: the stick sits still where it is laid out. Floating: it jumps to where the
// finger lands inside its area and goes back to rest when let go.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/input/Input.h"
#include "platform/ui/Widget.h"

namespace purr::platform {

enum class JoystickMode { Fixed, Floating };

class Joystick : public Widget {
public:
    Joystick() { rect.size = {360.0f, 360.0f}; }

    JoystickMode mode = JoystickMode::Fixed;
    float radius = 90.0f;             // reference units the knob travels for a full axis
    float deadZone = 0.08f;           // share of the radius that still reads as 0
    std::optional<Stick> drives = Stick::Move;  // the input stick it feeds; none: read Value()

    glm::vec2 Value() const { return value_; }
    bool Held() const { return held_; }

    // Pointer handling in screen points (UiSystem calls these); `centre` is the stick's rest point.
    void PointerDown(glm::vec2 point, glm::vec2 restCentre, float pointsPerUnit);
    void PointerDrag(glm::vec2 point, float pointsPerUnit);
    void PointerUp();
    // Where the base and the knob are drawn, in screen points (the rest point when not held).
    glm::vec2 BaseCentre(glm::vec2 restCentre) const { return held_ ? base_ : restCentre; }
    glm::vec2 KnobOffset() const { return knob_; }

protected:
    void OnDisable() override;

private:
    void SetValue(glm::vec2 v);

    glm::vec2 value_{0.0f};
    glm::vec2 base_{0.0f};  // screen points
    glm::vec2 knob_{0.0f};  // screen points from the base
    bool held_ = false;
};

}  // namespace purr::platform
