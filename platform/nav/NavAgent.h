// platform/nav — moves its object over the engine's walkable surface towards a destination.
//
// Each frame (in the physics slot, before the fixed steps) every agent steers along its path,
// keeps clear of the others, writes its position to the transform and turns its object to face
// where it walks at `angularSpeed`. It speeds up and brakes at `acceleration` and stops
// `stoppingDistance` short of the destination; a destination off the surface is replaced by
// the nearest point it can reach. Setting the transform by hand puts the agent there (on the
// surface) and it carries on. An agent made before the surface is baked joins it once it is.
// On the last straight leg the agent brakes by itself and no longer steers round the others.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace purr::platform {

class NavWorld;

enum class ObstacleAvoidance { None, Low, Medium, Good, High };

class NavAgent : public Component {
  public:
    ~NavAgent() override;

    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    float AngularSpeed() const { return angularSpeed_; }  // degrees per second
    void SetAngularSpeed(float degrees) { angularSpeed_ = degrees; }
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float d) { stoppingDistance_ = d; }
    float Radius() const;  // 0 means the surface's agent radius
    void SetRadius(float radius);
    float Height() const;
    void SetHeight(float height);
    float BaseOffset() const { return baseOffset_; }  // the object's height above the surface
    void SetBaseOffset(float offset) { baseOffset_ = offset; }
    ObstacleAvoidance Avoidance() const { return avoidance_; }
    void SetAvoidance(ObstacleAvoidance a);
    bool UpdatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool on) { updatePosition_ = on; }
    bool UpdateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }

    // False when there is a surface but nothing on it near the point. Before the surface is
    // baked the destination is kept and taken up once it is.
    bool SetDestination(const glm::vec3& target);
    const glm::vec3& Destination() const { return destination_; }
    void ResetPath();
    bool IsStopped() const { return stopped_; }
    void SetStopped(bool stopped);  // brakes at `acceleration`; resuming carries on to the destination
    // Puts the agent on the surface at `position` at once, without a path; false if off the surface.
    bool Warp(const glm::vec3& position);

    glm::vec3 Velocity() const;
    // Sets the agent's current velocity at once (zero: halt on the spot instead of braking).
    void SetVelocity(const glm::vec3& velocity);
    // Along the path to the destination (straight to it once arrived or while stopped);
    // infinite while the path is still being found.
    float RemainingDistance() const;
    bool HasPath() const;
    bool PathPending() const;
    bool IsOnNavMesh() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct NavWorldImpl;
    void ParamsChanged();

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.0f;
    float height_ = 0.0f;
    float baseOffset_ = 0.0f;
    ObstacleAvoidance avoidance_ = ObstacleAvoidance::High;
    bool updatePosition_ = true;
    bool updateRotation_ = true;

    bool stopped_ = false;
    bool hasDestination_ = false;
    bool arrived_ = false;
    glm::vec3 destination_{0.0f};
    glm::vec3 goal_{0.0f};     // the destination as placed on the surface
    glm::vec3 written_{0.0f};  // where we last put the transform
    int slot_ = -1;            // index in the crowd while on the surface
    NavWorld* world_ = nullptr;
};

}  // namespace purr::platform
