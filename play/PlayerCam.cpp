/*
 * Turns the player and tilts the camera by the rotate stick, and shortens the camera's view offset
 * so the eye stays within a square round the world's origin. Start keeps the full offset and the
 * tilt as built; later frames work from those, so the shortening never adds up.
 */
#include "play/PlayerCam.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "play/PlayerTouch.h"

namespace purr {

// fmod leaves a value between -360 and 360, so one turn added or taken is enough: 350 becomes -10,
// and -180 becomes 180.
float PlayerCam::WrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a <= -180.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    return a;
}

void PlayerCam::Start() {
    if (!playerCam) return;
    rotXeuler = WrapAngle(playerCam->transform().LocalEulerAngles().x);
    if (auto* cam = playerCam->GetComponent<platform::Camera>()) eyeOffset_ = cam->viewOffset;
    KeepEyesInside();
}

void PlayerCam::KeepEyesInside() {
    auto* cam = playerCam ? playerCam->GetComponent<platform::Camera>() : nullptr;
    if (!cam) return;
    const glm::vec3 base = playerCam->transform().Position();
    const glm::vec3 back = playerCam->transform().Rotation() * eyeOffset_;
    float t = 1.0f;
    // One factor scales the whole offset, so the eye slides along its own line: base -2 and back
    // -1.6 reach -3.6, and the edge at -2.8 gives t = 0.5. A base already past that edge gives 0.
    for (int axis : {0, 2}) {
        const float reach = base[axis] + back[axis];
        if (std::abs(reach) <= stageHalfSize || std::abs(back[axis]) < 1e-6f) continue;
        const float edge = reach > 0 ? stageHalfSize : -stageHalfSize;
        t = std::min(t, std::max(0.0f, (edge - base[axis]) / back[axis]));
    }
    cam->viewOffset = eyeOffset_ * t;
}

void PlayerCam::LateUpdate() {
    // Comes before the returns, so the eye is also held in while stroking or in the pet view.
    KeepEyesInside();
    if (catCam && catCam->ActiveInHierarchy()) return;
    if (playerTouch && playerTouch->patting) return;
    const float dt = engine().Time().deltaTime;
    const glm::vec2 stick = platform::Input::Of(engine()).StickValue(platform::Stick::Rotate);
    transform().Rotate({0.0f, stick.x * rotXSpeed * dt, 0.0f}, true);
    // The turn has swung the offset round, so its reach is worked out again.
    KeepEyesInside();
    if (std::abs(stick.y) <= kStickDeadZone || !playerCam) return;
    rotXeuler = std::clamp(rotXeuler - stick.y * dt * rotXSpeed, minAngle, maxAngle);
    playerCam->transform().SetLocalEulerAngles({rotXeuler, 0.0f, 0.0f});
}

}  // namespace purr
