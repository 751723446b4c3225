/*
 * Turns the neck and head bones towards an aim point by adding yaw and pitch to the rotation they
 * already have. Apply first advances any weight fade, then turns the bones by that weight. Because
 * the turns add up, Apply needs freshly posed bones each frame: LateUpdate restores the rotations
 * saved in Start before calling it, unless Start found an Animator to register with.
 */
#include "platform/anim/HeadGaze.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

void HeadGaze::SetWeight(float weight) {
    weight_ = std::clamp(weight, 0.0f, 1.0f);
    fadeRate_ = 0;
}

void HeadGaze::FadeWeight(float to, float seconds) {
    fadeTo_ = std::clamp(to, 0.0f, 1.0f);
    if (seconds <= 0) {
        SetWeight(fadeTo_);
        return;
    }
    // Going from 0.2 to 1 over 2 seconds gives 0.4 per second; equal weights give 0, so no fade
    // starts.
    fadeRate_ = std::abs(fadeTo_ - weight_) / seconds;
}

glm::vec3 HeadGaze::TargetPosition() const {
    if (GameObject* t = target.Get()) return t->transform().Position();
    return targetPoint;
}

void HeadGaze::Start() {
    if (Animator* a = gameObject().GetComponentInParent<Animator>()) {
        a->AddGaze(*this);
        driven_ = true;
    }
    if (head) restHead_ = head->LocalRotation();
    if (neck) restNeck_ = neck->LocalRotation();
}

void HeadGaze::LateUpdate() {
    if (driven_) return;
    // Alone, the solver starts each frame from the rest pose so that turns do not pile up.
    if (head) head->SetLocalRotation(restHead_);
    if (neck) neck->SetLocalRotation(restNeck_);
    Apply(engine().Time().deltaTime);
}

void HeadGaze::TurnBone(Transform& bone, const glm::vec3& aim, float fraction) {
    const glm::vec3 d = aim - bone.Position();
    if (glm::length(d) < 1e-5f || fraction <= 0) return;
    const glm::vec3 local = glm::inverse(bone.Rotation()) * glm::normalize(d);
    const float maxYaw = glm::radians(maxYawDegrees), maxPitch = glm::radians(maxPitchDegrees);
    // The limits cap the full turn before the fraction scales it: a target 100 degrees aside at
    // fraction 0.5 gives 70 * 0.5 = 35 degrees.
    const float yaw = std::clamp(std::atan2(local.x, local.z), -maxYaw, maxYaw);
    const float pitch = std::clamp(std::atan2(local.y, std::hypot(local.x, local.z)), -maxPitch, maxPitch);
    // Positive rotation about +x tips +z downwards, so looking up is a negative one.
    const glm::quat turn = glm::angleAxis(yaw * fraction, glm::vec3(0, 1, 0)) *
                           glm::angleAxis(-pitch * fraction, glm::vec3(1, 0, 0));
    bone.SetLocalRotation(bone.LocalRotation() * turn);
}

void HeadGaze::Apply(float dt) {
    if (fadeRate_ > 0) {
        const float step = fadeRate_ * dt;
        // Landing exactly on the goal keeps a long frame from overshooting it.
        if (std::abs(fadeTo_ - weight_) <= step) {
            weight_ = fadeTo_;
            fadeRate_ = 0;
        } else {
            weight_ += fadeTo_ > weight_ ? step : -step;
        }
    }
    if (!head || weight_ <= 0) return;
    const glm::vec3 aim = TargetPosition();
    // Neck first: a head hanging from it is then measured after the neck has moved it.
    if (neck) TurnBone(*neck, aim, weight_ * std::clamp(neckShare, 0.0f, 1.0f));
    TurnBone(*head, aim, weight_);
}

}  // namespace purr::platform
