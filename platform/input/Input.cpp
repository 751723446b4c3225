/*
 * Gathers pointer, key, wheel and focus events in a queue and turns them into one steady state per
 * frame. BeginFrame, run as the engine's input step, takes events in order until the queue is
 * empty or one has to wait, then works out the pointer's movement and the drag stick. StickValue
 * adds up the on-screen, scripted, controller, keyboard and mouse sources on demand. The stick
 * setters bypass the queue, so their values show at the next StickValue call.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"

namespace purr::platform {

namespace {
template <class E, class K>
E Make(K kind, glm::vec2 p = glm::vec2(0.0f)) {
    E e;
    e.kind = kind;
    e.position = p;
    return e;
}
}  // namespace

// The step holds this object and the engine by address, so both must outlive it and stay in place.
// Unscaled time makes a wheel notch last equally long whatever the game's time scale.
Input::Input(Engine& engine) {
    engine.SetInputStep([this, &engine] { BeginFrame(engine.Time().unscaledDeltaTime); });
}

Input& Input::Of(Engine& engine) { return engine.Service<Input>(); }

void Input::FeedPointerPress(glm::vec2 p, GameObject* target) {
    Event e = Make<Event>(EventKind::Press, p);
    e.target = target;
    Push(std::move(e));
}
void Input::FeedPointerMove(glm::vec2 p) { Push(Make<Event>(EventKind::Move, p)); }
void Input::FeedPointerRelease(glm::vec2 p) { Push(Make<Event>(EventKind::Release, p)); }

void Input::FeedKey(Key key, bool down) {
    Event e = Make<Event>(EventKind::Key);
    e.key = key;
    e.down = down;
    Push(std::move(e));
}

// The middle button matches neither branch and is ignored.
void Input::FeedMouseButton(MouseButton button, bool down, glm::vec2 p) {
    if (button == MouseButton::Left) {
        down ? FeedPointerPress(p) : FeedPointerRelease(p);
    } else if (button == MouseButton::Right) {
        Event e = Make<Event>(EventKind::RightButton, p);
        e.down = down;
        Push(std::move(e));
    }
}

void Input::FeedMouseMove(glm::vec2 p) { FeedPointerMove(p); }

void Input::FeedWheel(float notches) {
    Event e = Make<Event>(EventKind::Wheel);
    e.amount = notches;
    Push(std::move(e));
}

void Input::FeedFocusLost() { Push(Make<Event>(EventKind::FocusLost)); }

std::optional<glm::vec2> Input::ScreenPointOf(const GameObject& object) const {
    if (!resolver_) return std::nullopt;
    return resolver_(object);
}

void Input::BeginFrame(float dt) {
    const glm::vec2 before = position_;
    down_ = up_ = false;
    keysDown_.fill(false);
    // On the frame of release held_ is already false but the target stays readable; this line
    // clears it one frame later.
    if (!held_) target_.Reset();
    rightDrag_ = glm::vec2(0.0f);
    // The wheel's time runs out before new notches add to it, so a notch lasts its full time.
    if (wheelSeconds_ > 0)
        wheelSeconds_ = std::max(0.0f, wheelSeconds_ - dt);
    else if (wheelSeconds_ < 0)
        wheelSeconds_ = std::min(0.0f, wheelSeconds_ + dt);
    if (std::abs(wheelSeconds_) < 1e-4f) wheelSeconds_ = 0;  // float frame times leave crumbs

    // An event that must wait stays at the front and holds back everything behind it, which keeps
    // the order. Press, release, press fed in one frame are taken on three successive frames.
    while (!queue_.empty()) {
        Event& e = queue_.front();
        bool keepForNextFrame = false;
        switch (e.kind) {
            case EventKind::Press:
                if (up_) {
                    // Here and below, a press while already held, or a release while not held,
                    // changes nothing and is dropped.
                    keepForNextFrame = true;  // released and pressed again within one frame
                } else if (!held_) {
                    held_ = down_ = true;
                    position_ = e.position;
                    target_ = e.target;
                }
                break;
            case EventKind::Release:
                if (down_) {
                    keepForNextFrame = true;  // let "went down" show for a whole frame
                } else if (held_) {
                    held_ = false;
                    up_ = true;
                    position_ = e.position;
                }
                break;
            case EventKind::Move:
                if (rightHeld_) {
                    // Movement adds up over the frame, and rightDrag_ starts again from zero in
                    // the next, so the stick centres when the mouse stops. Moving 6 pixels right
                    // in one frame gives 6 / 12 = 0.5.
                    rightDrag_ += e.position - rightLast_;
                    rightLast_ = e.position;
                }
                position_ = e.position;
                break;
            case EventKind::Key: {
                const int k = static_cast<int>(e.key);
                // Unlike the pointer, a key's release does not wait. A tap within one frame leaves
                // KeyWentDown true and KeyHeld false, so code that must catch quick taps has to
                // ask KeyWentDown.
                if (e.down && !keys_[k]) {
                    if (keysDown_[k]) {
                        keepForNextFrame = true;  // pressed again within one frame: the next press
                        // This leaves the switch only; the test after the switch ends the loop.
                        break;
                    }
                    keysDown_[k] = true;
                }
                keys_[k] = e.down;
                break;
            }
            case EventKind::RightButton:
                rightHeld_ = e.down;
                rightLast_ = e.position;
                break;
            case EventKind::Wheel:
                // A notch the other way cancels what is left rather than adding to it.
                if ((wheelSeconds_ > 0) != (e.amount > 0)) wheelSeconds_ = 0;
                // Notches the same way add time: two up give 0.30 s. One down after that clears it
                // and leaves -0.15 s.
                wheelSeconds_ += e.amount * kWheelNotchSeconds;
                break;
            // On-screen and scripted stick values survive a focus loss. The pointer comes up at
            // its last position, and does not wait a frame even if it went down in this one.
            case EventKind::FocusLost:
                keys_.fill(false);
                pad_.fill(glm::vec2(0.0f));
                rightHeld_ = false;
                wheelSeconds_ = 0;
                if (held_) {
                    held_ = false;
                    up_ = true;
                }
                break;
        }
        if (keepForNextFrame) break;
        queue_.pop_front();
    }
    // A press also sets the position, so a finger landing elsewhere shows its jump in this delta.
    delta_ = position_ - before;

    // Dragging right by kDragPixelsForFullStick turns like a stick pushed right; dragging up looks up.
    dragStick_ = glm::clamp(glm::vec2(rightDrag_.x, -rightDrag_.y) / kDragPixelsForFullStick, -1.0f, 1.0f);
}

glm::vec2 Input::StickValue(Stick stick) const {
    const int i = static_cast<int>(stick);
    // Sources are summed first and clamped last, so 0.8 from the widget plus the D key gives 1,
    // and opposite keys cancel out. The clamp is per axis: W with D yields (1, 1), longer than 1.
    glm::vec2 v = widget_[i] + scripted_[i] + pad_[i];
    // W A S D walk; the arrows turn and tilt, as a right-button drag does.
    auto axis = [this](Key plus, Key minus) {
        return static_cast<float>(KeyHeld(plus)) - static_cast<float>(KeyHeld(minus));
    };
    const glm::vec2 arrows(axis(Key::Right, Key::Left), axis(Key::Up, Key::Down));
    if (stick == Stick::Move) {
        v += glm::vec2(axis(Key::D, Key::A), axis(Key::W, Key::S));
        if (arrowsSteer_) v += arrows;
    } else if (stick == Stick::Rotate) {
        v += dragStick_;
        if (!arrowsSteer_) v += arrows;
    } else if (wheelSeconds_ != 0) {
        // The zoom is full strength while any time is left; more notches make it last longer, not
        // go faster.
        v.y += wheelSeconds_ > 0 ? 1.0f : -1.0f;
    }
    return glm::clamp(v, -1.0f, 1.0f);
}

void Input::SetStickValue(Stick stick, glm::vec2 value) {
    widget_[static_cast<int>(stick)] = glm::clamp(value, -1.0f, 1.0f);
}

void Input::SetPadStick(Stick stick, glm::vec2 value) {
    pad_[static_cast<int>(stick)] = glm::clamp(value, -1.0f, 1.0f);
}

void Input::SetScriptedStick(Stick stick, glm::vec2 value) {
    scripted_[static_cast<int>(stick)] = glm::clamp(value, -1.0f, 1.0f);
}

}  // namespace purr::platform
