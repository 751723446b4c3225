// platform/physics — a box, `size` across in the object's local axes.
#pragma once

#include "platform/physics/Collider.h"

namespace purr::platform {

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(Kind::Box) {}
    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size);
    void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

  private:
    glm::vec3 size_{1.0f};
};

}  // namespace purr::platform
