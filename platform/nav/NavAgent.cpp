/*
 * Stores one walking object's settings and destination and passes changes on to the shared
 * NavWorldImpl, whose crowd does the moving. Setters that affect the crowd store their value
 * before pushing it, so an agent without a surface keeps its values and Attach hands them over
 * later. world_ is null while the agent is disabled and slot_ is negative while it is out of the
 * crowd, so calls that reach the crowd test these first. The state queries read the live
 * dtCrowdAgent, not copies.
 */
#include "platform/nav/NavAgent.h"

#include <limits>

#include "platform/nav/NavInternal.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

NavAgent::~NavAgent() {
    // The world lists agents by raw pointer, so this one must leave the list before its memory
    // goes. After OnDisable world_ is already null and nothing is left to do.
    if (world_) world_->Impl().RemoveAgent(*this);
}

void NavAgent::OnEnable() {
    world_ = &engine().Service<NavWorld>();
    world_->Impl().AddAgent(*this);
}

void NavAgent::OnDisable() {
    if (world_) world_->Impl().RemoveAgent(*this);
    world_ = nullptr;
}

void NavAgent::ParamsChanged() {
    if (world_) world_->Impl().ApplyParams(*this);
}

void NavAgent::SetSpeed(float speed) {
    speed_ = speed;
    ParamsChanged();
}
void NavAgent::SetAcceleration(float acceleration) {
    acceleration_ = acceleration;
    ParamsChanged();
}
float NavAgent::Radius() const {
    return radius_;
}
void NavAgent::SetRadius(float radius) {
    radius_ = radius;
    ParamsChanged();
}
float NavAgent::Height() const {
    return height_;
}
void NavAgent::SetHeight(float height) {
    height_ = height;
    ParamsChanged();
}
void NavAgent::SetAvoidance(ObstacleAvoidance a) {
    avoidance_ = a;
    ParamsChanged();
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    // Callers follow moving targets by setting them every frame; a target that has not moved
    // keeps the path being worked out instead of starting it again.
    if (hasDestination_ && !arrived_ && slot_ >= 0 && glm::distance(target, destination_) < 1e-4f) return true;
    destination_ = target;
    hasDestination_ = true;
    arrived_ = false;
    if (!world_ || !world_->Impl().crowd) return true;  // taken up once there is a surface
    if (slot_ < 0) return false;
    return world_->Impl().RequestTarget(*this);
}

void NavAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (world_ && world_->Impl().crowd && slot_ >= 0) world_->Impl().crowd->resetMoveTarget(slot_);
}

void NavAgent::SetStopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    // A slot implies a crowd, since the world detaches its agents before it drops one; w.crowd
    // therefore needs no test below.
    if (!world_ || slot_ < 0) return;
    NavWorldImpl& w = world_->Impl();
    if (stopped) {
        const float zero[3] = {0, 0, 0};
        // This replaces the crowd's move target but leaves destination_ alone, so resuming can
        // search again from wherever the agent came to rest.
        w.crowd->requestMoveVelocity(slot_, zero);
    } else if (hasDestination_ && !arrived_) {
        w.RequestTarget(*this);
    } else {
        w.crowd->resetMoveTarget(slot_);
    }
}

bool NavAgent::Warp(const glm::vec3& position) {
    if (!world_ || !world_->Impl().crowd) return false;
    NavWorldImpl& w = world_->Impl();
    dtPolyRef ref = 0;
    glm::vec3 onMesh;
    // The crowd works at surface level, baseOffset_ below the object. With an offset of 0.5, a
    // position at y 2 is looked up at y 1.5.
    if (!w.Nearest(position - glm::vec3(0, baseOffset_, 0), w.crowd->getQueryHalfExtents(), ref, onMesh))
        return false;
    hasDestination_ = false;
    arrived_ = false;
    // The order matters: Attach takes the start from the transform, and the fresh slot drops the
    // old path and velocity.
    w.Detach(*this);
    transform().SetPosition(onMesh + glm::vec3(0, baseOffset_, 0));
    w.Attach(*this);
    return slot_ >= 0;
}

glm::vec3 NavAgent::Velocity() const {
    if (!world_) return glm::vec3(0.0f);
    const dtCrowdAgent* ag = world_->Impl().AgentOf(*this);
    return ag ? glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : glm::vec3(0.0f);
}

void NavAgent::SetVelocity(const glm::vec3& velocity) {
    if (!world_ || !world_->Impl().crowd || slot_ < 0) return;
    dtCrowdAgent* ag = world_->Impl().crowd->getEditableAgent(slot_);
    if (!ag) return;
    for (int i = 0; i < 3; ++i) ag->vel[i] = ag->nvel[i] = ag->dvel[i] = velocity[i];
}

float NavAgent::RemainingDistance() const {
    if (!hasDestination_) return 0;
    if (PathPending()) return std::numeric_limits<float>::infinity();
    if (!world_ || slot_ < 0) return std::numeric_limits<float>::infinity();
    // The crowd's target is not VALID in these two states, so PathLength would give infinity; the
    // straight line to goal_ is used instead.
    if (arrived_ || stopped_) {
        const dtCrowdAgent* ag = world_->Impl().AgentOf(*this);
        return ag ? glm::distance(glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]), goal_) : 0.0f;
    }
    return world_->Impl().PathLength(*this);
}

bool NavAgent::HasPath() const {
    if (!world_ || !hasDestination_ || arrived_) return false;
    const dtCrowdAgent* ag = world_->Impl().AgentOf(*this);
    return ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavAgent::PathPending() const {
    if (!hasDestination_ || arrived_ || stopped_) return false;
    if (!world_ || slot_ < 0) return true;  // waiting for a surface
    const dtCrowdAgent* ag = world_->Impl().AgentOf(*this);
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

bool NavAgent::IsOnNavMesh() const {
    if (!world_) return false;
    const dtCrowdAgent* ag = world_->Impl().AgentOf(*this);
    // A slot alone is not enough: the crowd also accepts an agent with no polygon near it and
    // marks it INVALID.
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

}  // namespace purr::platform
