#include "pet/DroneBody.h"

#include <algorithm>

#include "pet/DroneCtrl.h"
#include "platform/scene/Engine.h"

namespace purr {

void DroneBody::Start() {
    if (!droneCtrl) droneCtrl = gameObject().GetComponentInParent<DroneCtrl>();
    InvokeRepeating(0.0, std::max(interval, 0.05f), [this] {
        // A point inside the ball, not on its shell: drawn in the cube until one falls inside.
        auto& rand = engine().Rand();
        for (int tries = 0; tries < 16; ++tries) {
            const glm::vec3 p(rand.Range(-1.0f, 1.0f), rand.Range(-1.0f, 1.0f), rand.Range(-1.0f, 1.0f));
            if (glm::dot(p, p) <= 1.0f) {
                target = p * moveRadius;
                return;
            }
        }
        target = glm::vec3(0.0f);
    });
}

void DroneBody::Update() {
    // In flight the body holds still under the rotors; it bobs only while the drone hovers.
    if (droneCtrl && droneCtrl->state != DroneCtrl::State::Idle) return;
    const float t = std::clamp(speed * engine().Time().deltaTime, 0.0f, 1.0f);
    transform().SetLocalPosition(glm::mix(transform().LocalPosition(), target, t));
}

}  // namespace purr
