#include "pet/PunchNearObj.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "pet/CatAnim.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Coroutine.h"

namespace purr {

namespace {

constexpr float kReach = 0.25f;
constexpr float kFrontHalfAngle = 45.0f;
constexpr float kAimTolerance = 2.0f;  // degrees
constexpr float kTurnSpeed = 3.0f;     // radians per second
constexpr double kSecondSwat = 0.4;

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return glm::length(v) < 1e-5f ? glm::vec3(0.0f) : glm::normalize(v);
}

float HalfDepth(const platform::GameObject& o) {
    auto* box = const_cast<platform::GameObject&>(o).GetComponent<platform::BoxCollider>();
    return box ? box->Size().z * 0.5f : 0.0f;
}

}  // namespace

bool PunchNearObj::Punched() {
    for (platform::Collider* c : platform::Physics::OverlapSphere(transform().Position(), kReach)) {
        platform::GameObject& other = c->gameObject();
        if (&other == &gameObject() || !other.CompareTag("Cat")) continue;
        if (!CanSee(other) || !HaveEnoughDistance(other)) continue;
        RotateThenPunch(other);
        return true;
    }
    return false;
}

bool PunchNearObj::CanSee(const platform::GameObject& other) const {
    const glm::vec3 fwd = Flat(transform().Forward());
    const glm::vec3 to = Flat(other.transform().Position() - transform().Position());
    if (to == glm::vec3(0.0f)) return false;
    const float cross = fwd.z * to.x - fwd.x * to.z;
    const float yaw = glm::degrees(std::atan2(cross, glm::dot(fwd, to)));
    return yaw > -kFrontHalfAngle && yaw < kFrontHalfAngle;
}

bool PunchNearObj::HaveEnoughDistance(const platform::GameObject& other) const {
    // Not so close that the two bodies overlap: a swat needs room for the paw.
    return glm::distance(transform().Position(), other.transform().Position()) >
           HalfDepth(other) + HalfDepth(gameObject());
}

void PunchNearObj::RotateThenPunch(platform::GameObject& target) {
    StartCoroutine([](PunchNearObj* self, platform::Transform* t) -> platform::Coroutine {
        const glm::vec3 aimAt = t->Position();
        for (;;) {
            const glm::vec3 fwd = Flat(self->transform().Forward());
            glm::vec3 aim = aimAt - self->transform().Position();
            aim.y = 0;
            if (glm::length(aim) < 1e-5f || fwd == glm::vec3(0.0f)) break;
            aim = glm::normalize(aim);
            const float angle = std::acos(std::clamp(glm::dot(fwd, aim), -1.0f, 1.0f));
            if (glm::degrees(angle) <= kAimTolerance) break;
            const float step = std::min(angle, kTurnSpeed * self->engine().Time().deltaTime);
            const float sign = (fwd.z * aim.x - fwd.x * aim.z) >= 0 ? 1.0f : -1.0f;
            const glm::vec3 next = glm::angleAxis(sign * step, glm::vec3(0, 1, 0)) * fwd;
            self->transform().SetRotation(glm::quatLookAtLH(glm::normalize(next), glm::vec3(0, 1, 0)));
            co_await platform::NextFrame{};
        }
        self->punchMotion = self->engine().Rand().Range(0, 1) == 0 ? CatAnim::PUNCH_R : CatAnim::PUNCH_L;
        self->Punch();
        if (self->engine().Rand().Range(0, 1) == 0) self->Invoke(kSecondSwat, [self] { self->Punch(); });
    }(this, &target.transform()));
}

void PunchNearObj::Punch() {
    if (auto* anim = GetComponent<CatAnim>()) anim->SetAnim(punchMotion);
}

}  // namespace purr
