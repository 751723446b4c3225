// platform/input — the player's hand for scripts: taps, strokes and held sticks fed through the
// same input path as the window's events. `step` runs one frame; each function returns "" when
// done, else why it could not be.
//
// An object is found by name, else by tag. With a screen-point resolver the pointer goes to the
// object's screen point (followed each frame); without one it goes to the middle of the screen
// and the object is handed over as the pointer's target (see Input::PointerTarget).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace purr::platform {

class Engine;

struct InputScript {
    using StepFn = std::function<void()>;
    static constexpr float kStrokeRadius = 6.0f;     // pixels of the circling finger
    static constexpr int kStrokeFramesPerTurn = 30;

    // Press on one frame, release on the next.
    static std::string Tap(Engine& engine, std::string_view nameOrTag, const StepFn& step);
    // Press, then `frames` frames of the finger circling over the object, then release.
    static std::string Stroke(Engine& engine, std::string_view nameOrTag, int frames, const StepFn& step);
    // Holds stick "move", "rotate" or "zoom" at (x, y) for `frames` frames, then lets go.
    static std::string HoldStick(Engine& engine, std::string_view stick, glm::vec2 value, int frames,
                                 const StepFn& step);
};

}  // namespace purr::platform
