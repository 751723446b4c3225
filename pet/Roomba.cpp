/*
 * Alternates between resting and driving, with elapsedTime as the one clock for both. Update
 * leaves Idle after 5 seconds through PreMove, and ReachedTarget ends a drive by starting another
 * or stopping the agent. Each of these steps restarts the clock, so a new drive gets its full time
 * limit.
 */
#include "pet/Roomba.h"

#include "core/TransMethod.h"
#include "platform/nav/NavAgent.h"

namespace purr {

namespace {

constexpr float kArriveDistance = 0.1f;
// A drawn spot may lie under furniture, off the walkable floor; a few more draws find the floor.
constexpr int kWarpTries = 8;

}  // namespace

void Roomba::Start() {
    if (!agent) agent = GetComponent<platform::NavAgent>();
    state = State::Idle;
    elapsedTime = 0.0f;
    if (!agent) return;
    for (int i = 0; i < kWarpTries; ++i)
        if (agent->Warp(TransMethod::GetRandomPosOnStage())) break;
}

void Roomba::Update() {
    elapsedTime += engine().Time().deltaTime;
    if (state == State::Idle) {
        if (elapsedTime > kIdleTime) PreMove();
        return;
    }
    const float d = TransMethod::GetDistance_HeightAdjusted_Vector(transform().Position(), target);
    // At 0.15 to 0.25 units a second, 30 seconds cover about 4.5 to 7.5 units; a farther spot is
    // given up and handled like a reached one.
    if (d <= kArriveDistance || elapsedTime > kGiveUpTime) ReachedTarget();
}

void Roomba::PreMove() {
    state = State::Moving;
    elapsedTime = 0.0f;
    // Lifts the stop that ReachedTarget sets before a rest.
    if (agent) agent->SetStopped(false);
    StartMove();
}

void Roomba::StartMove() {
    if (agent) agent->SetSpeed(engine().Rand().Range(0.15f, 0.25f));
    target = TransMethod::GetRandomPosOnStage();
    if (agent) agent->SetDestination(target);
}

void Roomba::ReachedTarget() {
    elapsedTime = 0.0f;
    if (engine().Rand().Range(0, 1) == 0) {
        StartMove();
        return;
    }
    if (agent) agent->SetStopped(true);
    state = State::Idle;
}

}  // namespace purr
