/*
 * Keeps the camera rig on the followed node, turns it with the stick and sets the camera's
 * distance, in that order each frame, because the arm is measured from the rig's new pose. The
 * angles live in roteuler and are written to the transform from there, so code that turns the rig
 * directly must call ResetRoteuler or the next turn undoes it.
 */
#include "mission/MainCamParent_TP.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace purr {

using namespace platform;

void MainCamParent_TP::Start() { ResetRoteuler(); }

void MainCamParent_TP::ResetRoteuler() {
    float pitch = transform().EulerAngles().x;
    // Euler angles may come back as 0 to 360: 350 becomes -10, which fits the pitch limits, where
    // 350 would be clamped to maxAngle.
    if (pitch > 180.0f) pitch -= 360.0f;
    roteuler = {pitch, transform().LocalEulerAngles().y, 0.0f};
}

void MainCamParent_TP::Apply() { transform().SetLocalEulerAngles(roteuler); }

void MainCamParent_TP::Look(const glm::vec3& target) {
    const glm::vec3 to = target - transform().Position();
    if (to.x * to.x + to.z * to.z < 1e-10f) return;  // right above or below: no way to face it
    roteuler.y = glm::degrees(std::atan2(to.x, to.z));
    roteuler.z = 0;
    Apply();
}

void MainCamParent_TP::Rotate(glm::vec2 stick, float dt) {
    if (stick.x == 0.0f && stick.y == 0.0f) return;
    roteuler.x = std::clamp(roteuler.x - stick.y * dt * speed_v, minAngle, maxAngle);
    roteuler.y += stick.x * dt * speed_h;
    roteuler.z = 0;
    Apply();
}

void MainCamParent_TP::PlaceCamera(float dt) {
    if (!cam) return;
    const glm::vec3 root = transform().TransformPoint(armRoot);
    const glm::vec3 wanted = transform().TransformPoint(camOffset);
    const glm::vec3 arm = wanted - root;
    const float full = glm::length(arm);
    if (full < 1e-5f) return;
    const glm::vec3 dir = arm / full;
    // With the default offsets the full arm is about 1.14. A hit at 0.5 gives a reach of 0.48,
    // taken at once; when the way clears, a frame of 0.02 s lets the arm grow by 0.05 to 0.53.
    float reach = full;
    RaycastHit hit;
    if (Physics::SphereCast(root, camRadius, dir, hit, full, camBlockers, QueryTriggers::Ignore))
        reach = std::max(minArm, hit.distance - 0.02f);
    // In at once, out gently, so a post passing behind does not make the view jump back and forth.
    if (arm_ < 0 || reach < arm_)
        arm_ = reach;
    else
        arm_ = std::min(reach, arm_ + armReturnSpeed * dt);
    cam->SetPosition(root + dir * arm_);
}

void MainCamParent_TP::LateUpdate() {
    if (player) transform().SetPosition(player->Position());
    glm::vec2 stick(0.0f);
    if (rightJoystick && !rightJoystick->drives)
        stick = rightJoystick->Value();
    else
        stick = Input::Of(engine()).StickValue(Stick::Rotate);
    const float dt = engine().Time().deltaTime;
    Rotate(stick, dt);
    PlaceCamera(dt);
}

}  // namespace purr
