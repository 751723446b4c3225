/*
 * Looks for another pet within reach, turns to it frame by frame and then plays a swat. Punched
 * filters the physics hits through CanSee and HaveEnoughDistance and starts RotateThenPunch for
 * the first that passes. Its true result does not wait for the swat, which comes when the turn is
 * done.
 */
#include "pet/PunchNearObj.h"

#include "pet/CatAnim.h"
#include "pet/Turning.h"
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

float HalfDepth(const platform::GameObject& o) {
    // Without a box the depth counts as zero.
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
    const glm::vec3 to = other.transform().Position() - transform().Position();
    // A pet straight above or below has no heading on the ground, so no yaw can be measured.
    if (glm::length(glm::vec2(to.x, to.z)) < 1e-5f) return false;
    const float yaw = turning::SignedYawDegrees(transform().Forward(), to);
    return yaw > -kFrontHalfAngle && yaw < kFrontHalfAngle;
}

bool PunchNearObj::HaveEnoughDistance(const platform::GameObject& other) const {
    // Not so close that the two bodies overlap: a swat needs room for the paw.
    return glm::distance(transform().Position(), other.transform().Position()) >
           HalfDepth(other) + HalfDepth(gameObject());
}

void PunchNearObj::RotateThenPunch(platform::GameObject& target) {
    // Both pointers are passed as parameters because a coroutine's frame copies those, while
    // captures would die with the temporary lambda.
    StartCoroutine([](PunchNearObj* self, platform::Transform* t) -> platform::Coroutine {
        // Read once, so a target that walks off is not followed and its pointer is not needed on
        // later frames.
        const glm::vec3 aimAt = t->Position();
        while (!turning::TurnTowards(self->transform(), aimAt - self->transform().Position(),
                                     kTurnSpeed * self->engine().Time().deltaTime, kAimTolerance))
            co_await platform::NextFrame{};
        self->punchMotion = self->engine().Rand().Range(0, 1) == 0 ? CatAnim::PUNCH_R : CatAnim::PUNCH_L;
        self->Punch();
        // Punch reads punchMotion when it runs, so the second swat 0.4 s later repeats the same
        // paw unless a new choice was made meanwhile.
        if (self->engine().Rand().Range(0, 1) == 0) self->Invoke(kSecondSwat, [self] { self->Punch(); });
    }(this, &target.transform()));
}

void PunchNearObj::Punch() {
    if (auto* anim = GetComponent<CatAnim>()) anim->SetAnim(punchMotion);
}

}  // namespace purr
