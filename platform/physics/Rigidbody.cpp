/*
 * Forwards a component's body settings and pushes to its Bullet body, through a state that the
 * physics world holds for it. Setters store the value and mark that state dirty, leaving the
 * rebuild to the world. Velocity and force calls ask EnsureBody for a usable body first, and do
 * nothing for a kinematic body or when none comes back. Plain reads use the body as it stands.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

Rigidbody::~Rigidbody() {
    // A state still set here means the world still refers to this component, so it has to let go
    // before the memory does.
    if (world_ && state_) world_->Impl().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    world_ = &engine().Service<PhysicsWorld>();
    world_->Impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Impl().RemoveBody(*this);
}

void Rigidbody::Changed() {
    // Without a state there is nothing to mark; the new value simply waits in its field.
    if (state_) state_->dirty = true;
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    Changed();
}
void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    Changed();
}
void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    Changed();
}
void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    Changed();
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    Changed();
}
void Rigidbody::SetConstraints(std::uint32_t constraints) {
    constraints_ = constraints;
    Changed();
}
void Rigidbody::SetContinuousCollision(bool on) {
    continuous_ = on;
    Changed();
}

glm::vec3 Rigidbody::Velocity() const {
    // Outside the world the answer is zero, not the last known velocity.
    return state_ && state_->inWorld ? ToGlm(state_->body->getLinearVelocity()) : glm::vec3(0.0f);
}
glm::vec3 Rigidbody::AngularVelocity() const {
    return state_ && state_->inWorld ? ToGlm(state_->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!world_ || kinematic_) return;
    // On null the velocity is dropped: no field here keeps it for later.
    if (BodyState* b = world_->Impl().EnsureBody(*this)) {
        // The factor works per axis: with 0 on y, a request for (3, 5, 0) sets (3, 0, 0).
        b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
        // A sleeping body is not moved by Bullet, so the new velocity would have no effect without
        // this.
        b->body->activate(true);
    }
}

void Rigidbody::SetAngularVelocity(const glm::vec3& v) {
    if (!world_ || kinematic_) return;
    if (BodyState* b = world_->Impl().EnsureBody(*this)) {
        b->body->setAngularVelocity(ToBt(v) * b->body->getAngularFactor());
        b->body->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    if (!world_ || kinematic_) return;
    BodyState* b = world_->Impl().EnsureBody(*this);
    if (!b) return;
    btRigidBody& body = *b->body;
    const btVector3 v = ToBt(f);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            // Dividing by the inverse mass multiplies by the mass: at mass 2, an acceleration of
            // 10 becomes a force of 20, which Bullet turns back into 10.
            body.applyCentralForce(v / body.getInvMass());
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            // Bullet applies the linear factor itself for forces and impulses; a velocity written
            // directly needs it here.
            body.setLinearVelocity(body.getLinearVelocity() + v * body.getLinearFactor());
            break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    if (!world_ || kinematic_) return;
    BodyState* b = world_->Impl().EnsureBody(*this);
    if (!b) return;
    btRigidBody& body = *b->body;
    const btVector3 v = ToBt(t);
    // Mass-free modes go through the inertia so that they mean a change of angular velocity.
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(v);
            break;
        case ForceMode::Acceleration: {
            // Through the inertia, unless an axis is frozen (no inverse then): straight onto
            // the angular velocity for this step instead.
            const btMatrix3x3& inv = body.getInvInertiaTensorWorld();
            // With an inverse inertia of 0.5 about an axis, 3 rad/s² becomes a torque of 6. The
            // fallback adds velocity at once: 6 rad/s² at a step of 1/60 s adds 0.1 rad/s.
            if (std::fabs(inv.determinant()) > 1e-12f)
                body.applyTorque(inv.inverse() * v);
            else
                body.setAngularVelocity(body.getAngularVelocity() +
                                        v * body.getAngularFactor() * world_->FixedStep());
            break;
        }
        case ForceMode::Impulse:
            body.applyTorqueImpulse(v);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + v * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A body that is not in the world counts as awake.
    return state_ && state_->inWorld && !state_->body->isActive();
}

void Rigidbody::WakeUp() {
    if (state_ && state_->inWorld) state_->body->activate(true);
}

}  // namespace purr::platform
