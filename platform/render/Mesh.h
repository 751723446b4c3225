// platform/render — triangle meshes as plain data: what the model library builds and the renderers draw.
//
// Winding: for a triangle (a, b, c), cross(b - a, c - a) points out of the surface, the side that
// is drawn. Vertex colours multiply the material colour, so one material can paint a whole model.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace purr::platform {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// An axis-aligned box; empty until something is added.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    bool IsEmpty() const { return min.x > max.x; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return IsEmpty() ? glm::vec3(0.0f) : max - min; }
    void Encapsulate(const glm::vec3& p);
    void Encapsulate(const Bounds& b);
    bool Contains(const glm::vec3& p) const;
    // The box around this one after `m` (rotations make it grow).
    Bounds Transformed(const glm::mat4& m) const;
    // Distance along the ray (direction normalized or not, in its units) to the first hit.
    std::optional<float> IntersectRay(const glm::vec3& origin, const glm::vec3& direction) const;
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    // Call after changing the vertices of a mesh that has been drawn, so the copy on the GPU follows.
    void MarkChanged();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds_; }
    // Takes another box: a coarser copy standing in for a finer mesh keeps the finer one's. The next
    // change of the vertices measures them again.
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

    // Appends `other` moved by `m` (normals follow), keeping each part's colours.
    void Append(const Mesh& other, const glm::mat4& m = glm::mat4(1.0f));
    // Multiplies every vertex colour by `tint`.
    void Tint(const glm::vec4& tint);

    // Identity and edit count, for caches that must notice a changed or a new mesh.
    std::uint64_t Id() const { return id_; }
    std::uint64_t Version() const { return version_; }

private:
    std::uint64_t id_;
    std::uint64_t version_ = 0;
    Bounds bounds_;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace purr::platform
