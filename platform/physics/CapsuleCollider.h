// platform/physics — a capsule along one local axis; `height` includes both caps.
#pragma once

#include "platform/physics/Collider.h"

namespace purr::platform {

class CapsuleCollider : public Collider {
  public:
    // AppendTriangles casts these to int to index the scale vector, so X, Y and Z must stay 0, 1
    // and 2.
    enum class Axis { X = 0, Y = 1, Z = 2 };

    CapsuleCollider() : Collider(Kind::Capsule) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    Axis Direction() const { return direction_; }
    void SetDirection(Axis axis);
    void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

  private:
    float radius_ = 0.5f;
    // The defaults leave a straight part of 2 - 2 * 0.5 = 1; a height under twice the radius gives
    // a sphere.
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace purr::platform
