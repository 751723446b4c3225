/*
 * Numbers waypoints from 1 in the order they start.
 */
#include "pet/Waypoint.h"

namespace purr {

namespace {
std::uint64_t nextId = 1;
}

void Waypoint::Start() { id = nextId++; }

}  // namespace purr
