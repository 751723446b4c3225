/*
 * Drives an object along waypoints at a steady speed while turning it smoothly and spinning its
 * wheels. Touching a waypoint's trigger, not arriving at the target position, is what selects the
 * next target.
 */
#include "mission/MovingTargetItem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "mission/MissionWP.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"

namespace purr {

using namespace platform;

void MovingTargetItem::Update() { Drive(engine().Time().deltaTime); }

void MovingTargetItem::Drive(float dt) {
    if (target) {
        const glm::vec3 here = transform().Position(), there = target->Position();
        const glm::vec3 to = there - here;
        const float dist = glm::length(to);
        const float step = moveSpeed * dt;
        // Landing exactly on the target when it is within one step prevents overshooting and a
        // division by zero at distance 0.
        transform().SetPosition(dist <= step ? there : here + to * (step / dist));
        if (to.x * to.x + to.z * to.z > 1e-8f) {
            const glm::quat want = EulerDegrees({0.0f, glm::degrees(std::atan2(to.x, to.z)), 0.0f});
            transform().SetRotation(glm::slerp(transform().Rotation(), want, std::clamp(rotSpeed * dt, 0.0f, 1.0f)));
        }
    }
    for (Transform* wheel : wheels)
        if (wheel) wheel->Rotate({-wheelSpeed * dt, 0.0f, 0.0f});
}

void MovingTargetItem::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Waypoint")) return;
    // A waypoint whose next is null ends the drive: the object stops, though its wheels keep
    // turning.
    if (auto* wp = other.gameObject().GetComponent<MissionWP>()) target = wp->next;
}

}  // namespace purr
