/*
 * Turns the stick into camera-relative walking and adds jumps, falling and landing. Each unpaused
 * frame reads the stick and takes one step; movePower carries the vertical speed from frame to
 * frame, while its horizontal part is set anew. Jumps and bounces set that vertical speed and the
 * jumping flag, and the step does the moving and clears the flag on landing.
 */
#include "mission/CatCtrl_TP.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace purr {

using namespace platform;

void CatCtrl_TP::Start() {
    if (!cc) cc = GetComponent<CharacterController>();
    if (!catAnim) catAnim = GetComponent<CatAnim>();
    Setup();
}

void CatCtrl_TP::Setup() { Fire(CatAnim::STAND_TPS); }

void CatCtrl_TP::Fire(const char* trigger) {
    if (catAnim) catAnim->SetAnim(trigger);
}

glm::vec2 CatCtrl_TP::StickValue() const {
    if (leftStick && !leftStick->drives) return leftStick->Value();
    return Input::Of(engine()).StickValue(Stick::Move);
}

glm::vec3 CatCtrl_TP::InputVector(glm::vec2 stick) const {
    if (!mainCam) return glm::vec3(0.0f);
    const Transform& cam = mainCam->transform();
    glm::vec3 forward = cam.Forward();
    forward.y = 0;
    const float len = glm::length(forward);
    // Looking straight down has no forward on the ground.
    forward = len > 1e-5f ? forward / len : glm::vec3(0.0f);
    return forward * stick.y + cam.Right() * stick.x;
}

void CatCtrl_TP::Step(glm::vec2 stick, float dt) {
    const glm::vec3 input = InputVector(stick);
    if (catAnim) catAnim->SetMoveSpeed(glm::length(input));
    movePower.x = input.x * speed;
    movePower.z = input.z * speed;
    movePower.y -= gravity * dt;
    if (cc) {
        cc->Move(movePower * dt);
        // A bounce started by what the move ran into (a trampoline) is not a landing.
        if (cc->IsGrounded() && movePower.y <= 0) {
            movePower.y = 0;
            if (jumping) {
                // Cleared after Move, so a ground contact reported during the landing move still
                // sees the flag set and ResetTrampolineCount keeps the count; a later contact
                // resets it.
                jumping = false;
                Fire(CatAnim::STAND_TPS);
            }
        }
    }
    if (glm::dot(input, input) >= 1e-10f) {
        const glm::vec3 dir(input.x, 0.0f, input.z);
        if (glm::dot(dir, dir) > 1e-10f) {
            const glm::quat want = EulerDegrees({0.0f, glm::degrees(std::atan2(dir.x, dir.z)), 0.0f});
            // At dt 0.02 this turns 12% of the remaining angle; the cap of 1 keeps a frame longer
            // than 1/6 s from turning past the wanted heading.
            transform().SetRotation(glm::slerp(transform().Rotation(), want, std::min(1.0f, 6.0f * dt)));
        }
    }
}

void CatCtrl_TP::Update() {
    const float dt = engine().Time().deltaTime;
    if (dt <= 0) return;  // paused: a press now would only jump later
    if (controllable && spaceJumps && Input::Of(engine()).KeyWentDown(Key::Space)) Jump();
    Step(controllable ? StickValue() : glm::vec2(0.0f), dt);
}

void CatCtrl_TP::Jump() {
    if (jumping) return;
    jumping = true;
    trampolineCount = 0;  // a jump from the ground starts the bounces afresh
    movePower.y = jumpSpeed;
    Fire(CatAnim::JUMP_TPS);
}

void CatCtrl_TP::Jump_Trampoline() {
    // Bounces give 1.3, 1.9, then 3.0 times jumpSpeed: 4.03, 5.89 and 9.3 for 3.1. After the third
    // the count is 3, so the fourth starts again at index 0 instead of reading past the table.
    if (trampolineCount > 2) trampolineCount = 0;
    static constexpr float kFactors[] = {1.3f, 1.9f, 3.0f};
    const float factor = kFactors[trampolineCount];
    ++trampolineCount;
    movePower.y = jumpSpeed * factor;
    jumping = true;
    Fire(CatAnim::JUMP_TPS);
}

}  // namespace purr
