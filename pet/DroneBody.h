// pet — the drone's visible body, bobbing about its flight point while the drone hovers.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace purr {

class DroneCtrl;

class DroneBody : public platform::Component {
  public:
    glm::vec3 target{0.0f};  // local hover offset it drifts to
    float moveRadius = 0.02f;
    float speed = 2.0f;
    float interval = 0.6f;
    DroneCtrl* droneCtrl = nullptr;  // the parent's when unset

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace purr
