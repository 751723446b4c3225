#include "pet/BallController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/TransMethod.h"
#include "pet/CatCtrl_AI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace purr {

namespace {

constexpr float kArriveDistance = 0.1f;
constexpr float kShortestKick = 0.00001f;
// Dropped back in from a little above the floor, so the fall reads as the ball coming back.
constexpr float kReturnHeight = 0.1f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

void BallController::Start() {
    if (!rb) rb = GetComponent<platform::Rigidbody>();
    state = State::Idle;
    elapsedTime = 0.0f;
    glm::vec3 p = GetRandomPos();
    p.y = std::max(transform().Position().y, 0.0f);  // the template's height, never under the floor
    transform().SetPosition(p);
}

void BallController::Update() {
    const float dt = engine().Time().deltaTime;
    switch (state) {
        case State::BeingThrown:
            elapsedTime += dt;
            if (elapsedTime > kThrownTimeout) BecomeIdle();
            break;
        case State::Moving: {
            const glm::vec3 p = glm::mix(transform().Position(), target, std::clamp(dt, 0.0f, 1.0f));
            transform().SetPosition(p);
            if (glm::distance(p, target) <= kArriveDistance) BecomeIdle();
            break;
        }
        case State::Idle:
            elapsedTime += dt;
            if (elapsedTime >= kCheckInterval) {
                elapsedTime = 0.0f;
                if (IsInOutside()) StartGlide();
            }
            break;
        case State::Held:
            break;
    }
    ReturnOnStage();
}

void BallController::Held() {
    gliding_ = false;  // the hand has it now; it stays kinematic
    elapsedTime = 0.0f;
    state = State::Held;
    if (rb) rb->SetKinematic(true);
}

void BallController::Thrown() {
    gliding_ = false;
    elapsedTime = 0.0f;
    state = State::BeingThrown;
    if (rb) rb->SetKinematic(false);
}

void BallController::Blown(const glm::vec3& catDir, float power) {
    // A kick while it glides home takes it back from the glide, or the impulse would be lost.
    if (state == State::Moving) BecomeIdle();
    glm::vec3 dir = catDir;
    if (type == Type::Beach) {
        // The roll is taken in the kick's own frame, so a beach ball goes up whichever way the pet
        // faces: the negative angles tip the kick from the floor towards the sky.
        const float roll = engine().Rand().Range(-90.0f, -60.0f);
        const glm::vec3 side = glm::cross(kUp, dir);
        if (glm::length(side) > kShortestKick)
            dir = glm::angleAxis(glm::radians(roll), glm::normalize(side)) * dir;
    }
    const float yaw = engine().Rand().Range(-60.0f, 60.0f);
    dir = glm::angleAxis(glm::radians(yaw), kUp) * dir;
    const float length = glm::length(dir);
    dir = length < kShortestKick ? glm::vec3(0.0f) : dir / length;
    if (rb) rb->AddForce(dir * power, platform::ForceMode::Impulse);
}

glm::vec3 BallController::GetRandomPos() {
    return TransMethod::GetRandomPosInRange(kCentralRange);
}

bool BallController::IsInOutside() const {
    const glm::vec3 p = transform().Position();
    return std::abs(p.x) > kCentralRange || std::abs(p.z) > kCentralRange;
}

void BallController::ReturnOnStage() {
    if (transform().Position().y >= kFallenHeight) return;
    transform().SetPosition(GetRandomPos() + glm::vec3(0.0f, kReturnHeight, 0.0f));
    // Whatever speed the fall built up would carry it straight through the floor again.
    if (rb) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void BallController::OnCollisionEnter(platform::Collision& collision) {
    if (state == State::Held || !collision.collider) return;  // a ball in the hand stays there
    if (collision.gameObject().CompareTag("Cat")) BecomeIdle();
}

void BallController::OnTriggerStay(platform::Collider& other) {
    if (state != State::BeingThrown || !other.gameObject().CompareTag("CatVision")) return;
    // The sight is a child of the pet holder, which carries the behaviour.
    if (auto* ctrl = other.gameObject().GetComponentInParent<CatCtrl_AI>()) ctrl->LookingAtBall(gameObject());
}

void BallController::StartGlide() {
    target = GetRandomPos();
    target.y = transform().Position().y;  // it rolls home along the floor it lies on
    state = State::Moving;
    // The glide moves the transform; gravity and contacts would fight it every step.
    if (rb && !rb->IsKinematic()) {
        rb->SetKinematic(true);
        gliding_ = true;
    }
}

void BallController::BecomeIdle() {
    state = State::Idle;
    elapsedTime = 0.0f;
    if (gliding_ && rb) {
        rb->SetKinematic(false);
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
    gliding_ = false;
}

}  // namespace purr
