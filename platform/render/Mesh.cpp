/*
 * Holds the geometry of meshes and the axis-aligned boxes around them. Each constructed mesh gets
 * its own id, while its version rises with every MarkChanged, which also refits the bounds to the
 * vertices. Assign, Append and Tint end with that call; code that edits the vertices directly has
 * to make it itself.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace purr::platform {

namespace {
std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

void Bounds::Encapsulate(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::Encapsulate(const Bounds& b) {
    // Skipped so that the corners of an empty box, which enclose nothing, can't stretch this one.
    if (b.IsEmpty()) return;
    Encapsulate(b.min);
    Encapsulate(b.max);
}

bool Bounds::Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    Bounds out;
    if (IsEmpty()) return out;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick min or max per axis, which gives all eight corners. All are
        // needed, since a rotation can make any of them the extreme one: a box from -1 to 1 turned
        // 45 degrees about y reaches 1.414 in x and z.
        const glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        out.Encapsulate(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
}

std::optional<float> Bounds::IntersectRay(const glm::vec3& origin, const glm::vec3& direction) const {
    if (IsEmpty()) return std::nullopt;
    // The ray is cut down to the stretch that lies between the box's two planes on every axis.
    // Starting near at 0 drops boxes behind the origin.
    float near = 0.0f, far = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of planes never crosses them, so it only has to start
        // between them; dividing would give infinities or NaN.
        if (direction[axis] == 0.0f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) return std::nullopt;
            continue;
        }
        float t0 = (min[axis] - origin[axis]) / direction[axis];
        float t1 = (max[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return std::nullopt;
    }
    // Measured in lengths of direction, so it is a distance only if that is normalized; 0 when the
    // origin is inside. From z = -5 along +z, a box from -1 to 1 gives 4.
    return near;
}

Mesh::Mesh() : id_(NextId()) {}

// A copy is another mesh: it gets its own identity, so caches never mix the two.
Mesh::Mesh(const Mesh& other)
    : name(other.name), vertices(other.vertices), indices(other.indices), id_(NextId()), bounds_(other.bounds_) {}

// The mesh keeps its own id and raises its version, the sign that its content is new.
Mesh& Mesh::operator=(const Mesh& other) {
    name = other.name;
    vertices = other.vertices;
    indices = other.indices;
    bounds_ = other.bounds_;
    MarkChanged();
    return *this;
}

void Mesh::MarkChanged() {
    ++version_;
    RecalculateBounds();
}

void Mesh::RecalculateBounds() {
    bounds_ = Bounds{};
    for (const Vertex& v : vertices) bounds_.Encapsulate(v.position);
}

void Mesh::Append(const Mesh& other, const glm::mat4& m) {
    // Taken before any vertex is added: the other mesh's indices count from 0 and must be shifted
    // past the ones already here.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals square to their surfaces under uneven scale, where the
    // plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    // A mirroring matrix turns the triangles inside out; swap two corners to keep them facing out.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    vertices.reserve(vertices.size() + other.vertices.size());
    for (Vertex v : other.vertices) {
        v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        // A normal of no length becomes straight up rather than being divided by zero.
        v.normal = len > 0 ? n / len : glm::vec3(0, 1, 0);
        vertices.push_back(v);
    }
    indices.reserve(indices.size() + other.indices.size());
    // Goes by whole triangles, so one or two leftover indices at the end are dropped.
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
    MarkChanged();
}

void Mesh::Tint(const glm::vec4& tint) {
    for (Vertex& v : vertices) v.color *= tint;
    MarkChanged();
}

}  // namespace purr::platform
