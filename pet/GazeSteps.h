// pet — the two steps every head-turning component takes each frame: the aim point trails towards
// what is looked at, and the solver's weight fades towards its goal.
#pragma once

#include <glm/glm.hpp>

#include "platform/anim/HeadGaze.h"
#include "platform/scene/GameObject.h"

namespace purr::gaze {

// Moves `point` the share clamp(speed × dt, 0, 1) of the way to `to`.
void TrailTowards(platform::GameObject* point, const glm::vec3& to, float speed, float dt);

// Brings `weight` the share clamp(speed × dt, 0, 1) towards `target` and hands it to the solver;
// nothing once within 0.001.
void FadeWeight(platform::HeadGaze& solver, float& weight, float target, float speed, float dt);

}  // namespace purr::gaze
