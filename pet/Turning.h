// pet — turning a pet about the vertical: which way and how far something lies from its facing,
// and a turn that goes a bounded step per frame towards a direction.
#pragma once

#include "platform/scene/Transform.h"

#include <glm/glm.hpp>

namespace purr::turning {

// Degrees about the vertical from `from` to `to` (both flattened); positive to the right.
// 0 when either has no horizontal length.
float SignedYawDegrees(glm::vec3 from, glm::vec3 to);

// Turns `t` the short way towards the horizontal direction `goal` by at most `maxRadians`.
// True once its facing lies within `toleranceDegrees` of the goal (then it is left as it is).
bool TurnTowards(platform::Transform& t, glm::vec3 goal, float maxRadians, float toleranceDegrees);

}  // namespace purr::turning
