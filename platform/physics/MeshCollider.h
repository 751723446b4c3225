// platform/physics — a triangle mesh for static stage geometry (floors, walls, furniture shells).
//
// It never joins a rigidbody: on a dynamic body it stays behind as scenery (logged once), so use
// boxes, spheres and capsules for things that move by physics. Moving it by its transform works.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace purr::platform {

// Triangles in the object's local space, counter-clockwise seen from outside.
struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

class MeshCollider : public Collider {
  public:
    MeshCollider() : Collider(Kind::Mesh) {}
    const std::shared_ptr<const TriangleMesh>& Mesh() const { return mesh_; }
    // Shared meshes are fine; the collider keeps its own acceleration structure.
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);
    void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

  private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace purr::platform
