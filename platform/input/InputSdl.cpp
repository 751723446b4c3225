// SDL events onto the engine's input. Touch arrives as SDL's mouse events (SDL turns the first
// finger into the left button), so finger events are not handled twice here.
#include <SDL.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

namespace {
// Scancodes name physical positions, so W A S D stay in the same place on other keyboard layouts.
// On false, key is left unwritten and must not be read.
bool KeyOf(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_W: key = Key::W; return true;
        case SDL_SCANCODE_A: key = Key::A; return true;
        case SDL_SCANCODE_S: key = Key::S; return true;
        case SDL_SCANCODE_D: key = Key::D; return true;
        case SDL_SCANCODE_UP: key = Key::Up; return true;
        case SDL_SCANCODE_DOWN: key = Key::Down; return true;
        case SDL_SCANCODE_LEFT: key = Key::Left; return true;
        case SDL_SCANCODE_RIGHT: key = Key::Right; return true;
        case SDL_SCANCODE_SPACE: key = Key::Space; return true;
        default: return false;
    }
}
// Values inside the dead zone become 0 and the rest are not rescaled, so output jumps from 0 to
// about 0.15 at its edge: raw 3000 (0.09) gives 0, raw 6553 gives 0.2. Raw -32768 falls just below
// -1, which SetPadStick clamps.
float PadAxis(Sint16 raw) {
    const float v = static_cast<float>(raw) / 32767.0f;
    return std::abs(v) < 0.15f ? 0.0f : v;  // worn sticks rest a little off centre
}

// The controller's two sticks, read whole each time one axis moves.
void FeedPadSticks(Input& in, SDL_GameController* pad) {
    auto axis = [pad](SDL_GameControllerAxis a) { return PadAxis(SDL_GameControllerGetAxis(pad, a)); };
    in.SetPadStick(Stick::Move, {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
    in.SetPadStick(Stick::Rotate, {axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)});
}
}  // namespace

void Input::FeedSdlEvent(const void* sdlEvent) {
    // Events that arrive while no engine is current are dropped, not kept for later.
    if (!sdlEvent || !Engine::HasCurrent()) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    Input& in = Of(Engine::Current());
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const glm::vec2 p(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) in.FeedMouseButton(MouseButton::Left, down, p);
            if (e.button.button == SDL_BUTTON_RIGHT) in.FeedMouseButton(MouseButton::Right, down, p);
            break;
        }
        case SDL_MOUSEMOTION:
            in.FeedMouseMove(glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            // The precise value can be a fraction of a notch: 0.5 gives 0.075 s of zoom. A flipped
            // direction means the system reversed the sign, and this turns it back.
            float y = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            // A purely sideways scroll has y = 0. Fed on, it would count as a notch the other way
            // and cut short a zoom in that is still running.
            if (y != 0) in.FeedWheel(y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Auto-repeat is skipped because a held key is already down. KeyOf must run before key
            // is read, which the order of the && and the if ensures.
            if (!e.key.repeat && KeyOf(e.key.keysym.scancode, key)) in.FeedKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In this event which is a device index, whereas the axis event below carries an
            // instance id. A controller has to be opened before SDL reports its axes.
            SDL_GameControllerOpen(e.cdevice.which);  // stays open for the run; SDL closes it at quit
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which)) FeedPadSticks(in, pad);
            break;
        // This shares the key slot of the space bar, so letting go of either one releases both.
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The bottom face button jumps, as space does.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
                in.FeedKey(Key::Space, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        // No axis event will centre the sticks of an unplugged controller, so its last push would
        // otherwise stay in StickValue. Controllers share one pair of pad values, so this also
        // zeroes another one's until its next axis event.
        case SDL_CONTROLLERDEVICEREMOVED:
            in.SetPadStick(Stick::Move, glm::vec2(0.0f));
            in.SetPadStick(Stick::Rotate, glm::vec2(0.0f));
            break;
        // For a size change, data1 and data2 are the new width and height; scripts without a
        // resolver aim at the middle of that size.
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                in.SetScreenSize(glm::vec2(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)));
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                in.FeedFocusLost();
            break;
        default:
            break;
    }
}

}  // namespace purr::platform
