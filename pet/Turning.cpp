/*
 * Works on headings in the horizontal plane: both functions first drop the vertical part of their
 * vectors, and treat one with no usable direction as nothing to turn, giving 0 or true.
 */
#include "pet/Turning.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace purr::turning {

namespace {
bool Flatten(glm::vec3& v) {
    v.y = 0;
    if (glm::length(v) < 1e-5f) return false;
    v = glm::normalize(v);
    return true;
}
}  // namespace

float SignedYawDegrees(glm::vec3 from, glm::vec3 to) {
    if (!Flatten(from) || !Flatten(to)) return 0;
    // +z forward, +x right: a turn to the right is positive.
    const float cross = from.z * to.x - from.x * to.z;
    return glm::degrees(std::atan2(cross, glm::dot(from, to)));
}

bool TurnTowards(platform::Transform& t, glm::vec3 goal, float maxRadians, float toleranceDegrees) {
    glm::vec3 fwd = t.Forward();
    if (!Flatten(fwd) || !Flatten(goal)) return true;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    const float angle = std::acos(std::clamp(glm::dot(fwd, goal), -1.0f, 1.0f));
    if (glm::degrees(angle) <= toleranceDegrees) return true;
    const float sign = (fwd.z * goal.x - fwd.x * goal.z) >= 0 ? 1.0f : -1.0f;
    const glm::vec3 next = glm::angleAxis(sign * std::min(angle, maxRadians), glm::vec3(0, 1, 0)) * fwd;
    t.SetRotation(glm::quatLookAtLH(glm::normalize(next), glm::vec3(0, 1, 0)));
    // False even when this step reaches the goal; a later call reports it.
    return false;
}

}  // namespace purr::turning
