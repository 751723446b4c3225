// mission — what the pet touches on the course: items it collects, cars it rides, trampolines
// it bounces on (higher each time, then low again).
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class MissionManager;

class MissionCatCollision : public platform::Component {
public:
    MissionManager* missionManager = nullptr;
    // The car the pet rides now, if any.
    platform::GameObject* Riding() const;

protected:
    void OnTriggerEnter(platform::Collider& other) override;
    void OnControllerColliderHit(platform::ControllerHit& hit) override;
};

}  // namespace purr
