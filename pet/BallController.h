// pet — a ball on the stage: kicked about by pets, held and thrown by the player, drifting back
// to the middle when it lies near the fence, put back when it falls off the world.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace purr {

namespace platform {
class Rigidbody;
}

class BallController : public platform::Component {
  public:
    enum class State { Idle = 0, Moving = 1, Held = 2, BeingThrown = 3 };
    enum class Type { Normal = 0, Beach = 1 };

    static constexpr float kCentralRange = 1.41f;   // half the side of the middle square
    static constexpr float kCheckInterval = 7.0f;   // seconds between looks at where it lies
    static constexpr float kThrownTimeout = 5.0f;   // a throw nobody chased settles after this
    static constexpr float kFallenHeight = -3.0f;

    float elapsedTime = 0.0f;
    glm::vec3 target{0.0f};
    State state = State::Idle;
    Type type = Type::Normal;
    platform::Rigidbody* rb = nullptr;

    void Held();
    void Thrown();
    bool IsHeld() const { return state == State::Held; }
    // A pet's kick along `catDir`, turned at random, as an impulse of `power`.
    void Blown(const glm::vec3& catDir, float power);
    static glm::vec3 GetRandomPos();
    bool IsInOutside() const;
    void ReturnOnStage();

  protected:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(platform::Collision& collision) override;
    void OnTriggerStay(platform::Collider& other) override;
    bool ListensToTriggerStay() const override { return true; }

  private:
    void StartGlide();
    void BecomeIdle();
    bool gliding_ = false;  // kinematic for the glide home only, handed back on arrival
};

}  // namespace purr
