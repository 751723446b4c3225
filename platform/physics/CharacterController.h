// platform/physics — a capsule moved by displacement, for characters steered by code.
//
// Move slides along what it runs into, climbs steps up to `stepOffset` and slopes up to
// `slopeLimit`, keeps `skinWidth` away from surfaces, and is grounded when the move ended on
// walkable ground (so apply a little gravity every frame to stay grounded). What it ran into
// goes to the mover's own components as OnControllerColliderHit, once per collider per Move,
// before Move returns. It never pushes bodies; dynamic bodies bump into it as into a wall.
// The capsule stays upright whatever the object's rotation.
#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace purr::platform {

class CharacterController;

enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint8_t(a) | std::uint8_t(b));
}
inline bool Any(CollisionFlags f, CollisionFlags bits) {
    return (std::uint8_t(f) & std::uint8_t(bits)) != 0;
}

struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};         // of the surface hit, towards the mover
    glm::vec3 moveDirection{0.0f};  // of the part of the move that hit it
    float moveLength = 0;           // how far that part went before it hit
    GameObject& gameObject() const;
    Transform& transform() const;
};

class CharacterController : public Collider {
  public:
    CharacterController() : Collider(Kind::Character) {}

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    float SlopeLimit() const { return slopeLimit_; }  // degrees
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float StepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset) { stepOffset_ = offset; }
    float SkinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width) { skinWidth_ = width; }
    float MinMoveDistance() const { return minMoveDistance_; }  // shorter moves are ignored
    void SetMinMoveDistance(float d) { minMoveDistance_ = d; }

    CollisionFlags Move(const glm::vec3& motion);
    bool IsGrounded() const { return Any(flags_, CollisionFlags::Below); }
    CollisionFlags Flags() const { return flags_; }
    glm::vec3 Velocity() const { return velocity_; }  // of the last Move, per second of frame time

    void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

  private:
    bool GroundUnder(struct PhysicsWorldImpl& w, const glm::vec3& point, const glm::vec3& axis,
                     float cosSlope) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
};

}  // namespace purr::platform
