/*
 * Eases an aim point and a solver weight by a share of what remains.
 */
#include "pet/GazeSteps.h"

#include <algorithm>
#include <cmath>

namespace purr::gaze {

void TrailTowards(platform::GameObject* point, const glm::vec3& to, float speed, float dt) {
    if (!point) return;
    platform::Transform& t = point->transform();
    // The clamp keeps a long frame from overshooting: speed 5 at 0.5 s lands exactly on the goal.
    t.SetPosition(glm::mix(t.Position(), to, std::clamp(speed * dt, 0.0f, 1.0f)));
}

void FadeWeight(platform::HeadGaze& solver, float& weight, float target, float speed, float dt) {
    if (std::abs(target - weight) < 0.001f) return;
    weight += (target - weight) * std::clamp(speed * dt, 0.0f, 1.0f);
    solver.SetWeight(weight);
}

}  // namespace purr::gaze
