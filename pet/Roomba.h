// pet — the robot cleaner: rests, then drives to random spots of the floor; gives up on a spot
// it cannot reach.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace purr {

namespace platform {
class NavAgent;
}

class Roomba : public platform::Component {
  public:
    enum class State { Idle = 0, Moving = 1 };

    static constexpr float kIdleTime = 5.0f;
    static constexpr float kGiveUpTime = 30.0f;

    platform::NavAgent* agent = nullptr;
    State state = State::Idle;
    float elapsedTime = 0.0f;
    glm::vec3 target{0.0f};

    void PreMove();
    void StartMove();
    void ReachedTarget();

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace purr
