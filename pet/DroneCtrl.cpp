/*
 * Flies the drone by switching between two states. Idle waits out duration_idle, then ChangeState
 * picks a target, either a pet or a random point; Moving glides and turns towards it until close
 * enough, then goes back to Idle. The target is fixed when the flight begins, so a pet that walks
 * off is not followed.
 */
#include "pet/DroneCtrl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/TransMethod.h"
#include "pet/CatCtrl_AI.h"
#include "pet/CatGenerator.h"
#include "pet/CatParameter.h"
#include "play/AssetContainer_Play.h"

namespace purr {

namespace {

constexpr float kArriveDistance = 0.05f;
constexpr float kAheadOfHead = 0.04f;  // over the head rather than the middle of the back

}  // namespace

void DroneCtrl::Start() {
    transform().SetPosition(GetDestination_Random());
    state = State::Idle;
    elapsedTime = 0.0f;
}

void DroneCtrl::Update() {
    const float dt = engine().Time().deltaTime;
    elapsedTime += dt;
    if (state == State::Idle) {
        if (elapsedTime > duration_idle) ChangeState(State::Moving);
        return;
    }
    const glm::vec3 p = transform().Position();
    // The glide covers a share of what is left and so slows down near the target; this margin is
    // what ends the flight.
    if (glm::distance(p, moveTarget) <= kArriveDistance) {
        ChangeState(State::Idle);
        return;
    }
    transform().SetPosition(glm::mix(p, moveTarget, std::clamp(speed_move * dt, 0.0f, 1.0f)));
    const glm::vec3 flat(moveTarget.x - p.x, 0.0f, moveTarget.z - p.z);
    if (glm::length(flat) > 1e-5f) {
        // Yaw is measured from +z: a target straight along +x gives 90 degrees. Height is left out
        // so the drone stays level.
        const glm::quat facing = glm::angleAxis(std::atan2(flat.x, flat.z), glm::vec3(0.0f, 1.0f, 0.0f));
        transform().SetRotation(
            glm::slerp(transform().Rotation(), facing, std::clamp(speed_rot * dt, 0.0f, 1.0f)));
    }
}

void DroneCtrl::ChangeState(State s) {
    state = s;
    elapsedTime = 0.0f;
    if (s != State::Moving) return;
    moveTarget = engine().Rand().Range(0, 1) == 0 ? GetDestination_Cat() : GetDestination_Random();
}

glm::vec3 DroneCtrl::GetDestination_Random() {
    return TransMethod::GetRandomPosOnStage() +
           glm::vec3(0.0f, engine().Rand().Range(HEIGHT_L1, HEIGHT_L15), 0.0f);
}

glm::vec3 DroneCtrl::GetDestination_Cat() {
    if (!catGenerator)
        if (auto* container = engine().FindObjectOfType<AssetContainer_Play>())
            catGenerator = container->catGenerator;
    std::vector<platform::GameObject*> cats;
    if (catGenerator)
        for (platform::GameObject* cat : catGenerator->cats)
            if (cat && !cat->Destroying()) cats.push_back(cat);
    // A stage without pets still gets a drone that flies about.
    if (cats.empty()) return GetDestination_Random();

    platform::GameObject& cat = *TransMethod::GetRandomObjFromList(cats);
    // The pet learns of the drone as soon as it is chosen, before the drone has arrived.
    if (auto* ctrl = cat.GetComponent<CatCtrl_AI>()) ctrl->lockedDrone = &gameObject();
    const auto* param = cat.GetComponent<CatParameter>();
    // Level 0 is a pet whose level is not worked out yet: it is treated as a first-level pet.
    const int level = param ? std::max(param->level, 1) : 1;
    const platform::Transform& t = cat.transform();
    glm::vec3 facing = t.Forward();
    facing.y = 0.0f;
    if (glm::length(facing) > 1e-5f) facing = glm::normalize(facing);
    return t.Position() + glm::vec3(0.0f, GetHeightAboveCat(level), 0.0f) + facing * kAheadOfHead;
}

float DroneCtrl::GetHeightAboveCat(int level) {
    // A straight line through both heights: level 1 gives 0.23, level 8 gives 0.23 + 7 * 0.285 /
    // 14 = 0.3725, level 15 gives 0.515. Higher levels go on along the same line.
    return HEIGHT_L1 + static_cast<float>(level - 1) * (HEIGHT_L15 - HEIGHT_L1) / 14.0f;
}

}  // namespace purr
