/*
 * Enters colliders into the physics world, tells it about changes, and turns the shapes into
 * world-space triangles. A collider is added on enable and removed on disable; while it is
 * registered, `state_` points at the world's record of it, and changes of trigger, tags or size
 * raise dirty flags there instead of rebuilding anything at once. The triangle half works in two
 * stages: a local vertex and index list is made from box corners, RoundShape or the mesh, then
 * AppendThrough carries it through a matrix onto the end of the caller's lists.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

// Needs `collider` to be set; a default-made Collision holds null there.
GameObject& Collision::gameObject() const {
    return collider->gameObject();
}
Transform& Collision::transform() const {
    return collider->transform();
}

// The derived part is already destroyed here, so nothing reached from this point may use a size or
// mesh, or call AppendTriangles.
Collider::~Collider() {
    // Normally gone already (OnDisable); this covers a component that never got its OnDisable.
    if (world_ && state_) world_->Impl().RemoveCollider(*this);
}

void Collider::OnEnable() {
    world_ = &engine().Service<PhysicsWorld>();
    world_->Impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Impl().RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    // Solid colliders join their rigidbody and triggers do not, so a flip can change which object
    // this one belongs to as well as the object itself; hence both flags.
    if (world_ && state_) {
        state_->objectDirty = true;
        world_->Impl().membershipDirty = true;
    }
}

void Collider::SetContactTags(std::vector<std::string> tags) {
    if (tags == contactTags_) return;
    PhysicsWorldImpl* w = world_ ? &world_->Impl() : nullptr;
    // Compares the old list with the new, so it must run before the move below. The count changes
    // only between empty and filled: {} to {"a"} adds 1, {"a"} to {"b"} nothing, {"b"} to {} takes
    // 1 away.
    if (w && contactTags_.empty() != tags.empty()) w->filteredColliders += tags.empty() ? -1 : 1;
    contactTags_ = std::move(tags);
    if (state_) state_->acceptAll = contactTags_.empty();  // the broadphase asks this at once
    if (w && state_) {
        state_->objectDirty = true;  // back into the broadphase, where pairs are made afresh
        w->membershipDirty = true;
    }
}

// Asks in one direction only: whether the other collider's own tags accept this object takes a
// second call.
bool Collider::AcceptsContactWith(const GameObject& other) const {
    return contactTags_.empty() ||
           std::find(contactTags_.begin(), contactTags_.end(), other.Tag()) != contactTags_.end();
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (world_ && state_) {
        PhysicsWorldImpl& w = world_->Impl();
        // Attachment is worked out by the world, so a pending membership change is settled first;
        // this getter can therefore run a whole Sync. `state_` is tested again afterwards instead
        // of relying on the check made before it.
        if (w.membershipDirty) w.Sync();
        if (state_ && state_->attached) return state_->attached->rb;
        return nullptr;
    }
    return nullptr;
}

void Collider::MarkShapeChanged() {
    if (state_) state_->shapeDirty = true;
}

// The centre goes through the object's whole transform: (0, 1, 0) on an unrotated object scaled by
// 2 lies 2 above its position.
glm::vec3 Collider::WorldCenter() const {
    return transform().TransformPoint(center_);
}

// ---------------------------------------------------------------------------------------------
// Shapes

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}
// Nothing is clamped against the radius here, so the two can be set in either order;
// AppendTriangles clamps when it reads them.
void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    MarkShapeChanged();
}
void CapsuleCollider::SetDirection(Axis axis) {
    direction_ = axis;
    MarkShapeChanged();
}

// With a null mesh AppendTriangles adds nothing. Setting the same mesh again still marks the shape
// as changed.
void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    MarkShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}
void CharacterController::SetHeight(float height) {
    height_ = height;
    MarkShapeChanged();
}

// ---------------------------------------------------------------------------------------------
// Triangles for navigation

namespace {

// Appends local-space triangles through `m`, turning them around where `m` mirrors.
void AppendThrough(const glm::mat4& m, const std::vector<glm::vec3>& local, const std::vector<int>& tris,
                   std::vector<glm::vec3>& vertices, std::vector<int>& indices) {
    // Local indices are shifted past what the lists already hold, so many colliders can share
    // them: after 8 earlier vertices, local index 3 becomes 11.
    const int base = static_cast<int>(vertices.size());
    for (const glm::vec3& v : local) vertices.push_back(glm::vec3(m * glm::vec4(v, 1.0f)));
    // Negative when an odd number of axes is flipped: scale (-1, 1, 1) gives -1 and would turn the
    // faces inwards, so the last two corners are swapped. Scale (-1, -1, 1) gives 1, a plain half
    // turn, and needs no swap.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    // Adding to `i` instead of subtracting from the unsigned size keeps an empty list from
    // wrapping around; a leftover one or two indices are ignored.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        indices.push_back(base + tris[i]);
        indices.push_back(base + (mirrored ? tris[i + 2] : tris[i + 1]));
        indices.push_back(base + (mirrored ? tris[i + 1] : tris[i + 2]));
    }
}

// A round shape as rings of latitude; `stretch` > 0 pulls the halves apart into a capsule
// along y. Faces are turned outwards afterwards.
void RoundShape(float radius, float stretch, std::vector<glm::vec3>& v, std::vector<int>& t) {
    constexpr int kRings = 6, kSlices = 10;
    std::vector<float> heights;  // ring angles from the top
    std::vector<float> offsets;
    for (int i = 0; i <= kRings; ++i) {
        const float theta = glm::pi<float>() * i / kRings;
        heights.push_back(theta);
        offsets.push_back(i * 2 <= kRings ? stretch : -stretch);
        // The equator ring is laid twice, once per half, and the faces between the two copies form
        // the straight wall. Radius 0.5 with stretch 0.5 puts them at y = 0.5 and -0.5 and the
        // poles at 1 and -1. A sphere skips this, as the copies would coincide.
        if (stretch > 0 && i * 2 == kRings) {
            heights.push_back(theta);
            offsets.push_back(-stretch);
        }
    }
    const int rings = static_cast<int>(heights.size());
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < kSlices; ++j) {
            const float phi = 2 * glm::pi<float>() * j / kSlices;
            const float s = std::sin(heights[i]);
            v.push_back({radius * s * std::cos(phi), radius * std::cos(heights[i]) + offsets[i],
                         radius * s * std::sin(phi)});
        }
    for (int i = 0; i + 1 < rings; ++i)
        for (int j = 0; j < kSlices; ++j) {
            // The modulo closes the ring: slice 9 joins up with slice 0.
            const int a = i * kSlices + j, b = i * kSlices + (j + 1) % kSlices;
            const int c = (i + 1) * kSlices + j, d = (i + 1) * kSlices + (j + 1) % kSlices;
            for (auto [x, y, z] : {std::array<int, 3>{a, b, d}, std::array<int, 3>{a, d, c}}) {
                const glm::vec3 n = glm::cross(v[y] - v[x], v[z] - v[x]);
                if (glm::dot(n, n) < 1e-12f) continue;  // collapsed at a pole
                const glm::vec3 mid = (v[x] + v[y] + v[z]) / 3.0f;
                // The shape is convex around the origin, so an outward normal points the same way
                // as the face's midpoint. x, y and z are copies, so the swap affects this triangle
                // alone.
                if (glm::dot(n, mid) < 0) std::swap(y, z);
                t.insert(t.end(), {x, y, z});
            }
        }
}

// The centre offset applies first, in local units, and is then scaled and turned with the object.
// Only box and mesh use this; under uneven scale it would squash the round shapes.
glm::mat4 LocalFrame(const Transform& t, const glm::vec3& center) {
    return t.LocalToWorld() * glm::translate(glm::mat4(1.0f), center);
}

}  // namespace

void BoxCollider::AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    const glm::vec3 h = size_ * 0.5f;
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    // Quads of corner numbers (bit 0 x, bit 1 y, bit 2 z), counter-clockwise from outside.
    static const int kQuads[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                     {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    std::vector<int> tris;
    // Each quad is split along its first and third corners, keeping the winding: {1, 3, 7, 5}
    // becomes 1 3 7 and 1 7 5.
    for (const auto& q : kQuads) tris.insert(tris.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    AppendThrough(LocalFrame(transform(), Center()), corners, tris, vertices, indices);
}

void SphereCollider::AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    const glm::vec3 s = glm::abs(transform().LossyScale());
    std::vector<glm::vec3> v;
    std::vector<int> t;
    // The largest scale is built into the radius, so the shape stays a sphere: radius 0.5 at scale
    // (1, 2, 3) becomes 1.5. The matrix below must then carry no scale, or it would count twice.
    RoundShape(radius_ * std::max({s.x, s.y, s.z}), 0, v, t);
    const glm::mat4 m =
        glm::translate(glm::mat4(1.0f), WorldCenter()) * glm::mat4_cast(transform().Rotation());
    AppendThrough(m, v, t, vertices, indices);
}

void CapsuleCollider::AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    const glm::vec3 s = glm::abs(transform().LossyScale());
    const int axis = static_cast<int>(direction_);
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = radius_ * across;
    // Half the straight part. Height 2 and radius 0.5 at scale (1, 3, 2) along y give r = 1 and
    // half = 3 - 1 = 2, so the tips lie 3 from the centre. The clamp turns a too short capsule
    // into a sphere.
    const float half = std::max(0.0f, height_ * s[axis] * 0.5f - r);
    std::vector<glm::vec3> v;
    std::vector<int> t;
    RoundShape(r, half, v, t);
    // Built along y; turn y onto the capsule's axis.
    glm::quat toAxis(1.0f, 0.0f, 0.0f, 0.0f);
    if (axis == 0) toAxis = glm::angleAxis(-glm::half_pi<float>(), glm::vec3(0, 0, 1));
    if (axis == 2) toAxis = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
    // `toAxis` stands on the right so that it applies first, before the object's own rotation.
    const glm::mat4 m =
        glm::translate(glm::mat4(1.0f), WorldCenter()) * glm::mat4_cast(transform().Rotation() * toAxis);
    AppendThrough(m, v, t, vertices, indices);
}

void CharacterController::AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    const glm::vec3 s = glm::abs(transform().LossyScale());
    const float r = radius_ * std::max(s.x, s.z);
    std::vector<glm::vec3> v;
    std::vector<int> t;
    RoundShape(r, std::max(0.0f, height_ * s.y * 0.5f - r), v, t);
    // Translation only: the capsule stays upright, just as Move sweeps it. The skin width is not
    // included.
    AppendThrough(glm::translate(glm::mat4(1.0f), WorldCenter()), v, t, vertices, indices);
}

void MeshCollider::AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    if (!mesh_) return;
    // Copied because AppendThrough takes int indices while the mesh stores unsigned ones.
    std::vector<int> tris(mesh_->indices.begin(), mesh_->indices.end());
    AppendThrough(LocalFrame(transform(), Center()), mesh_->vertices, tris, vertices, indices);
}

}  // namespace purr::platform
