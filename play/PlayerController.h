// play — the player walks with the move stick, in the direction they face; the character mover
// stops them at walls, and their feet stay on the floor.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace purr {

namespace platform {
class CharacterController;
}
class PlayerTouch;

class PlayerController : public platform::Component {
  public:
    float moveSpeed = 0.9f;  // per second at a full stick
    glm::vec3 moveDirection{0.0f};
    platform::CharacterController* controller = nullptr;  // none: a sibling
    platform::GameObject* moveStick = nullptr;  // while it is off (the pet view) the player stands still
    PlayerTouch* playerTouch = nullptr;

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace purr
