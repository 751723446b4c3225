// platform/physics — a sphere; it stays round under non-uniform scale (the largest axis wins).
#pragma once

#include "platform/physics/Collider.h"

namespace purr::platform {

class SphereCollider : public Collider {
  public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace purr::platform
