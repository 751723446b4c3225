// mission — a stage object that drives round its waypoints (the cars the pet may ride).
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace purr {

class MovingTargetItem : public platform::Component {
public:
    platform::Transform* target = nullptr;  // the waypoint it heads for
    float moveSpeed = 1.0f;
    float rotSpeed = 2.0f;
    std::vector<platform::Transform*> wheels;
    float wheelSpeed = 360.0f;  // degrees per second

    // One frame of driving; Update calls it with the frame time.
    void Drive(float dt);

protected:
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace purr
