#include "play/CatCamParent.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "play/LockOnManager.h"

namespace purr {

using platform::Input;
using platform::Stick;

void CatCamParent::Start() {
    transform().SetLocalEulerAngles(roteuler);
}

void CatCamParent::LateUpdate() {
    if (!cam || !cam->ActiveInHierarchy()) return;
    if (playerTouch && playerTouch()) return;
    if (lockOnManagerScript && lockOnManagerScript->lockedCat) {
        platform::GameObject& pet = *lockOnManagerScript->lockedCat;
        glm::vec3 at = pet.transform().Position();
        if (isFlying && isFlying(pet)) at.y += kFlyingLift;
        transform().SetPosition(at);
    }
    const float dt = engine().Time().deltaTime;
    Input& input = Input::Of(engine());
    const float v = input.StickValue(Stick::Zoom).y;
    Zoom(v, dt);
    if (std::abs(v) <= kStickDeadZone) Rotate(input.StickValue(Stick::Rotate), dt);
}

void CatCamParent::Zoom(float v, float dt) {
    if (std::abs(v) <= kStickDeadZone || !cam || !lookPoint) return;
    platform::Transform& c = cam->transform();
    const float z = c.LocalPosition().z;
    if (v > 0 && z > minDis) return;
    if (v < 0 && z < maxDis) return;
    const glm::vec3 toLook = lookPoint->Position() - c.Position();
    const float distance = glm::length(toLook);
    if (distance < 1e-5f) return;
    float step = v * zoomSpeed * dt;
    step = std::min(step, distance);  // never past the point it looks at
    c.SetPosition(c.Position() + toLook / distance * step);
}

void CatCamParent::Rotate(glm::vec2 stick, float dt) {
    roteuler.x = std::clamp(roteuler.x - stick.y * dt * rotYSpeed, minAngle, maxAngle);
    roteuler.y += stick.x * dt * rotXSpeed;
    roteuler.z = 0.0f;
    transform().SetLocalEulerAngles(roteuler);
}

}  // namespace purr
