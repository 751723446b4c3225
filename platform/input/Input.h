// platform/input — the primary pointer (a finger, or the left mouse button), the three on-screen
// sticks, and the desktop keyboard and mouse mapped onto them. One per engine (a service).
//
// Events are fed at any time (the window's event pump, the sim, tests) and taken at the frame's
// input step, so every component sees the same state for the whole frame. A press and a release
// that arrive within one frame are shown on two frames, so "went down" is never lost.
//
// Screen points are in window coordinates, origin top left, y down, as the window reports them.
// Without a camera (headless) the sim's taps and strokes cannot aim by screen point; they then
// put the touched object itself in PointerTarget(), which game code takes before casting a ray.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "platform/scene/WeakRef.h"

namespace purr::platform {

class Engine;
class GameObject;

enum class Stick { Move, Rotate, Zoom };
enum class Key { W, A, S, D, Up, Down, Left, Right, Space, Count };
enum class MouseButton { Left, Right, Middle };

class Input {
public:
    // Desktop mapping: a right-button drag of this many pixels in a frame is a full rotate stick;
    // one wheel notch is a full zoom stick for this long.
    static constexpr float kDragPixelsForFullStick = 12.0f;
    static constexpr float kWheelNotchSeconds = 0.15f;

    explicit Input(Engine& engine);  // takes the engine's input step
    static Input& Of(Engine& engine);

    // --- the primary pointer, as of this frame ---
    bool PointerDown() const { return down_; }  // went down this frame
    bool PointerUp() const { return up_; }      // came up this frame
    bool PointerHeld() const { return held_; }
    glm::vec2 PointerPosition() const { return position_; }
    glm::vec2 PointerDelta() const { return delta_; }
    // The object a scripted press touched when no screen-point resolver is set; kept while held
    // and on the frame of release, then cleared.
    GameObject* PointerTarget() const { return target_.Get(); }

    // --- sticks: each axis in -1 .. 1; the on-screen widget, the desktop keys and scripts add up ---
    glm::vec2 StickValue(Stick stick) const;
    void SetStickValue(Stick stick, glm::vec2 value);     // the on-screen joystick's knob
    void SetScriptedStick(Stick stick, glm::vec2 value);  // sim steps and tests; held until changed
    bool KeyHeld(Key key) const { return keys_[static_cast<int>(key)]; }
    bool KeyWentDown(Key key) const { return keysDown_[static_cast<int>(key)]; }  // this frame
    // The third-person modes steer with the arrows too (the mouse turns the camera there); else
    // the arrows turn and tilt like the rotate stick.
    void SetArrowsSteer(bool steer) { arrowsSteer_ = steer; }
    bool ArrowsSteer() const { return arrowsSteer_; }
    // A game controller's sticks (through SDL's mapping), each axis -1 .. 1, up positive.
    void SetPadStick(Stick stick, glm::vec2 value);

    // --- feeding ---
    void FeedPointerPress(glm::vec2 position, GameObject* target = nullptr);
    void FeedPointerMove(glm::vec2 position);
    void FeedPointerRelease(glm::vec2 position);
    void FeedKey(Key key, bool down);
    // The left button is the primary pointer; a right-button drag turns the rotate stick.
    void FeedMouseButton(MouseButton button, bool down, glm::vec2 position);
    void FeedMouseMove(glm::vec2 position);
    void FeedWheel(float notches);  // positive: away from the player, zoom in
    void FeedFocusLost();           // lets go of every key and button
    // The window's event pump calls this with each SDL_Event (passed as a pointer to keep SDL out
    // of this header); it goes to the current engine's input.
    static void FeedSdlEvent(const void* sdlEvent);

    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
    glm::vec2 ScreenSize() const { return screenSize_; }

    // Where an object appears on screen; set by the camera once there is one.
    using ScreenPointResolver = std::function<std::optional<glm::vec2>(const GameObject&)>;
    void SetScreenPointResolver(ScreenPointResolver resolver) { resolver_ = std::move(resolver); }
    bool HasScreenPointResolver() const { return static_cast<bool>(resolver_); }
    std::optional<glm::vec2> ScreenPointOf(const GameObject& object) const;

    // The frame's input step (the engine calls it; tests of a bare engine get it too).
    void BeginFrame(float dt);

private:
    enum class EventKind { Press, Move, Release, Key, RightButton, Wheel, FocusLost };
    struct Event {
        EventKind kind = EventKind::Move;
        glm::vec2 position{0.0f};
        WeakRef<GameObject> target;
        Key key = Key::W;
        bool down = false;
        float amount = 0;
    };
    void Push(Event e) { queue_.push_back(std::move(e)); }

    std::deque<Event> queue_;
    bool down_ = false, up_ = false, held_ = false;
    glm::vec2 position_{0.0f}, delta_{0.0f};
    WeakRef<GameObject> target_;
    std::array<bool, static_cast<int>(Key::Count)> keys_{};
    std::array<bool, static_cast<int>(Key::Count)> keysDown_{};
    bool arrowsSteer_ = false;
    bool rightHeld_ = false;
    glm::vec2 rightLast_{0.0f}, rightDrag_{0.0f}, dragStick_{0.0f};
    float wheelSeconds_ = 0;  // signed: time of full zoom left
    std::array<glm::vec2, 3> widget_{}, scripted_{}, pad_{};
    glm::vec2 screenSize_{1280.0f, 720.0f};
    ScreenPointResolver resolver_;
};

}  // namespace purr::platform
