#include "play/PlayerCam.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "play/PlayerTouch.h"

namespace purr {

float PlayerCam::WrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a <= -180.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    return a;
}

void PlayerCam::Start() {
    if (!playerCam) return;
    rotXeuler = WrapAngle(playerCam->transform().LocalEulerAngles().x);
    eyeOffset_ = playerCam->transform().LocalPosition();
    KeepEyesInside();
}

void PlayerCam::KeepEyesInside() {
    if (!playerCam) return;
    const glm::vec3 base = transform().Position();
    glm::vec3 back = transform().Rotation() * glm::vec3(0.0f, 0.0f, eyeOffset_.z);
    float t = 1.0f;
    for (int axis : {0, 2}) {
        const float reach = base[axis] + back[axis];
        if (std::abs(reach) <= stageHalfSize || std::abs(back[axis]) < 1e-6f) continue;
        const float edge = reach > 0 ? stageHalfSize : -stageHalfSize;
        t = std::min(t, std::max(0.0f, (edge - base[axis]) / back[axis]));
    }
    playerCam->transform().SetLocalPosition({eyeOffset_.x, eyeOffset_.y, eyeOffset_.z * t});
}

void PlayerCam::LateUpdate() {
    KeepEyesInside();
    if (catCam && catCam->ActiveInHierarchy()) return;
    if (playerTouch && playerTouch->patting) return;
    const float dt = engine().Time().deltaTime;
    const glm::vec2 stick = platform::Input::Of(engine()).StickValue(platform::Stick::Rotate);
    transform().Rotate({0.0f, stick.x * rotXSpeed * dt, 0.0f}, true);
    KeepEyesInside();
    if (std::abs(stick.y) <= kStickDeadZone || !playerCam) return;
    rotXeuler = std::clamp(rotXeuler - stick.y * dt * rotXSpeed, minAngle, maxAngle);
    playerCam->transform().SetLocalEulerAngles({rotXeuler, 0.0f, 0.0f});
}

}  // namespace purr
