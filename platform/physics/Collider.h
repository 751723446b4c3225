// platform/physics — the base of every collider, and what a collision event carries.
//
// A collider takes its object's pose (its centre is in the object's local space and scales with
// it). Without a rigidbody above it, it is static scenery that may still be moved by its transform;
// with one, solid colliders become part of that body. Triggers never push anything; they only
// report overlaps. Turning the component off takes it out of the world.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace purr::platform {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // from the other collider towards this one
    float separation = 0;    // negative while they interpenetrate
};

// Handed to OnCollisionEnter/Exit of the components on one side; describes the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 relativeVelocity{0.0f};    // this side's velocity minus the other's, at enter
    std::vector<ContactPoint> contacts;  // at enter; empty at exit
    GameObject& gameObject() const;
    Transform& transform() const;
};

class Collider : public Component {
  public:
    ~Collider() override;

    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    // Pairs only with colliders whose object carries one of `tags` (every collider when empty), so
    // that a wide sensor costs nothing for the scenery it sweeps over; nothing on either side hears
    // of the others. A change of an object's tag is taken up at the next physics step.
    void SetContactTags(std::vector<std::string> tags);
    const std::vector<std::string>& ContactTags() const { return contactTags_; }
    bool AcceptsContactWith(const GameObject& other) const;
    // The rigidbody this collider moves with (its own object's or an ancestor's), if any.
    Rigidbody* AttachedRigidbody() const;

    // The surface in world space, appended as triangles with outward (counter-clockwise) faces;
    // navigation bakes from this.
    virtual void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const = 0;

  protected:
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh, Character };
    explicit Collider(Kind kind) : kind_(kind) {}
    void OnEnable() override;
    void OnDisable() override;
    // Size or shape changed: the world rebuilds the shape before it next looks at it.
    void MarkShapeChanged();
    // The world pose used for the shape: position of the centre, and rotation.
    glm::vec3 WorldCenter() const;

  private:
    friend struct PhysicsWorldImpl;
    friend class CharacterController;

    Kind kind_;
    bool trigger_ = false;
    glm::vec3 center_{0.0f};
    std::vector<std::string> contactTags_;
    PhysicsWorld* world_ = nullptr;
    ColliderState* state_ = nullptr;  // owned by the world while registered
};

}  // namespace purr::platform
