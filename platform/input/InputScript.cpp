/*
 * Plays taps, strokes and held sticks by feeding Input and calling the caller's step between the
 * changes. The step has to run the engine's input step, or queued events are not taken. Failures
 * are found before anything is fed, so an error message means the input was left untouched.
 */
#include "platform/input/InputScript.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

namespace {
// A name wins over a tag when both would match.
GameObject* FindNamedOrTagged(Engine& engine, std::string_view nameOrTag) {
    if (GameObject* o = engine.Find(nameOrTag)) return o;
    return engine.FindWithTag(nameOrTag);
}

// Where the finger goes for `object`; empty when a camera is set and the object is off screen.
std::optional<glm::vec2> AimAt(const Input& in, const GameObject& object) {
    if (in.HasScreenPointResolver()) return in.ScreenPointOf(object);
    return in.ScreenSize() * 0.5f;
}

std::string NotFound(std::string_view nameOrTag) {
    return "no active object named or tagged \"" + std::string(nameOrTag) + "\"";
}
std::string OffScreen(std::string_view nameOrTag) {
    return "\"" + std::string(nameOrTag) + "\" is not on screen";
}
}  // namespace

std::string InputScript::Tap(Engine& engine, std::string_view nameOrTag, const StepFn& step) {
    GameObject* object = FindNamedOrTagged(engine, nameOrTag);
    if (!object) return NotFound(nameOrTag);
    Input& in = Input::Of(engine);
    const auto point = AimAt(in, *object);
    if (!point) return OffScreen(nameOrTag);
    // With a resolver the target stays null, so game code has to find the object from the screen
    // point, as with a real finger.
    in.FeedPointerPress(*point, in.HasScreenPointResolver() ? nullptr : object);
    step();
    in.FeedPointerRelease(*point);
    step();
    return {};
}

std::string InputScript::Stroke(Engine& engine, std::string_view nameOrTag, int frames, const StepFn& step) {
    // The steps run game code that may destroy the object, so it is held weakly and tested again
    // each frame. Once it is gone the finger goes on circling the last known centre.
    WeakRef<GameObject> object = FindNamedOrTagged(engine, nameOrTag);
    if (!object) return NotFound(nameOrTag);
    Input& in = Input::Of(engine);
    auto point = AimAt(in, *object);
    if (!point) return OffScreen(nameOrTag);
    in.FeedPointerPress(*point, in.HasScreenPointResolver() ? nullptr : object.Get());
    step();
    glm::vec2 centre = *point;
    for (int i = 1; i <= frames; ++i) {
        if (object && in.HasScreenPointResolver())
            if (auto p = in.ScreenPointOf(*object)) centre = *p;
        // Circling keeps the finger moving every frame, as a stroking hand does.
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kStrokeFramesPerTurn;
        // At i = 15 the angle is half a turn and the finger is 6 pixels left of the centre; i = 30
        // completes the circle.
        const glm::vec2 p = centre + kStrokeRadius * glm::vec2(std::cos(a), std::sin(a));
        in.FeedPointerMove(p);
        step();
        // The release then happens where the finger last was, or at the press point when frames is
        // zero.
        point = p;
    }
    in.FeedPointerRelease(*point);
    step();
    return {};
}

std::string InputScript::HoldStick(Engine& engine, std::string_view stick, glm::vec2 value, int frames,
                                   const StepFn& step) {
    Stick which;
    if (stick == "move")
        which = Stick::Move;
    else if (stick == "rotate")
        which = Stick::Rotate;
    else if (stick == "zoom")
        which = Stick::Zoom;
    else
        return "no stick \"" + std::string(stick) + "\"; the sticks are \"move\", \"rotate\" and \"zoom\"";
    Input& in = Input::Of(engine);
    // The value is set directly rather than queued, so the first step already sees it.
    in.SetScriptedStick(which, value);
    for (int i = 0; i < frames; ++i) step();
    // Scripted values stay until changed; without this the stick would remain pushed after the
    // script step.
    in.SetScriptedStick(which, glm::vec2(0.0f));
    return {};
}

}  // namespace purr::platform

