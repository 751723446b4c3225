// play — a standing cut-out that a pet bumps over, once.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace purr {

namespace platform {
class AudioSource;
class Rigidbody;
}  // namespace platform

class GoatPanel : public platform::Component {
  public:
    float pushPower_base = 0.6f;
    bool collided = false;
    platform::Rigidbody* rb = nullptr;
    platform::AudioSource* sound = nullptr;

    // The knock by a pet standing at `petPosition`.
    void Push(const glm::vec3& petPosition);

  protected:
    void Start() override;
    void OnCollisionEnter(platform::Collision& collision) override;
};

}  // namespace purr
