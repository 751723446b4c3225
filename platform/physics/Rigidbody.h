// platform/physics — a body moved by the simulation, made of the solid colliders on its object
// and on children that have no body of their own.
//
// Dynamic bodies fall, bounce and write their pose back to the transform each fixed step; setting
// the transform by hand teleports them. Kinematic bodies follow their transform, push dynamic
// ones and ignore gravity and forces. The kinematic switch may be flipped at any time.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

namespace purr::platform {

struct BodyState;
class PhysicsWorld;

enum class ForceMode {
    Force,           // mass × length / s², spread over the next fixed step
    Acceleration,    // length / s², spread over the next fixed step, mass ignored
    Impulse,         // mass × length / s, at once
    VelocityChange,  // length / s, at once, mass ignored
};

// Bits for Rigidbody::SetConstraints.
struct RigidbodyConstraints {
    static constexpr std::uint32_t None = 0;
    static constexpr std::uint32_t FreezePositionX = 1u << 1;
    static constexpr std::uint32_t FreezePositionY = 1u << 2;
    static constexpr std::uint32_t FreezePositionZ = 1u << 3;
    static constexpr std::uint32_t FreezeRotationX = 1u << 4;
    static constexpr std::uint32_t FreezeRotationY = 1u << 5;
    static constexpr std::uint32_t FreezeRotationZ = 1u << 6;
    static constexpr std::uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr std::uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    static constexpr std::uint32_t FreezeAll = FreezePosition | FreezeRotation;
};

class Rigidbody : public Component {
  public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    float Drag() const { return drag_; }  // linear damping per second, 0..
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    std::uint32_t Constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t constraints);
    // Swept collision against thin floors for fast bodies; on by default.
    bool ContinuousCollision() const { return continuous_; }
    void SetContinuousCollision(bool on);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);  // ignored while kinematic
    glm::vec3 AngularVelocity() const;            // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& velocity);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct PhysicsWorldImpl;
    void Changed();  // mass, gravity, kinematic, constraints: rebuild before the next look

    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool continuous_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    std::uint32_t constraints_ = RigidbodyConstraints::None;
    PhysicsWorld* world_ = nullptr;
    BodyState* state_ = nullptr;  // owned by the world while registered
};

}  // namespace purr::platform
