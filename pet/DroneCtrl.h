// pet — the toy drone's flight: hovers a while, then flies to a random spot or just above a
// random pet (which may jump at it).
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace purr {

class CatGenerator;

class DroneCtrl : public platform::Component {
  public:
    enum class State { Idle = 0, Moving = 1 };

    static constexpr float HEIGHT_L1 = 0.23f;
    static constexpr float HEIGHT_L15 = 0.515f;

    State state = State::Idle;
    float elapsedTime = 0.0f;
    float duration_idle = 4.0f;
    glm::vec3 moveTarget{0.0f};
    float speed_move = 1.2f;
    float speed_rot = 4.0f;
    CatGenerator* catGenerator = nullptr;  // from the scene's container when unset

    void ChangeState(State s);
    glm::vec3 GetDestination_Random();
    glm::vec3 GetDestination_Cat();
    static float GetHeightAboveCat(int level);

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace purr
