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
    if (playerCam) rotXeuler = WrapAngle(playerCam->transform().LocalEulerAngles().x);
}

void PlayerCam::LateUpdate() {
    if (catCam && catCam->ActiveInHierarchy()) return;
    if (playerTouch && playerTouch->patting) return;
    const float dt = engine().Time().deltaTime;
    const glm::vec2 stick = platform::Input::Of(engine()).StickValue(platform::Stick::Rotate);
    transform().Rotate({0.0f, stick.x * rotXSpeed * dt, 0.0f}, true);
    if (std::abs(stick.y) <= kStickDeadZone || !playerCam) return;
    rotXeuler = std::clamp(rotXeuler - stick.y * dt * rotXSpeed, minAngle, maxAngle);
    playerCam->transform().SetLocalEulerAngles({rotXeuler, 0.0f, 0.0f});
}

}  // namespace purr
