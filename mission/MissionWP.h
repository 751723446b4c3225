// mission — a waypoint of a moving stage object: a trigger tagged "Waypoint" naming the next one.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class MissionWP : public platform::Component {
public:
    platform::Transform* next = nullptr;
};

}  // namespace purr
