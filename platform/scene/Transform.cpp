/*
 * Keeps a tree of transforms in which each node stores its position, rotation and scale relative
 * to its parent. World values are worked out on demand by going up through the parents; the matrix
 * and the rotation are then cached in the node, each with its own flag. World setters convert back
 * into the parent's space and store local values, so a change ends in Moved(), which drops the
 * caches here and below. Reparenting also tells the owning game object about the new hierarchy and
 * its earlier active state.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"

namespace purr::platform {

glm::quat EulerDegrees(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    // Roll about z first, then pitch about x, then yaw about y.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
    // Inverse of EulerDegrees (y * x * z order).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes by column, then row, so for y * x * z the entry m[2][1] is -sin(x). Rounding can
    // push it just past 1, where asin gives NaN, hence the clamp.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With pitch near 90 or -90 degrees, yaw and roll turn about the same line and cannot be
        // told apart. Roll is set to 0 and yaw takes both: (90, 50, 20) comes back as about (90,
        // 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.0f;
    return deg;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Moved();
    owner_.HierarchyChanged();
}

void Transform::ForgetWorld() {
    worldKnown_ = rotationKnown_ = false;
    // A child with a known value has a parent with that value known, so Moved() can stop at the
    // first node that has nothing cached.
    for (Transform* child : children_) child->Moved();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a loop
    const bool wasActive = owner_.ActiveInHierarchy();
    // World values must be read before DetachFromParent(), which changes what they are measured
    // against.
    const glm::vec3 p = Position();
    const glm::quat r = Rotation();
    const glm::vec3 s = LossyScale();
    // A root carries its scene; one that leaves its parent stays in the parent's scene.
    Scene* scene = owner_.GetScene();
    DetachFromParent();
    if (!parent) owner_.scene_ = scene;
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // DetachFromParent() returns early for a root, so values cached without a parent are dropped
    // here.
    Moved();
    owner_.HierarchyChanged();
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        const glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // Divides axis by axis: a world scale of 6 under a parent at 2 becomes 3 locally. An axis
        // where the parent is 0 takes the world scale itself.
        localScale_ = glm::vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
        Moved();
    }
    owner_.PropagateActive(wasActive);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_.Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        // Without this break, npos + 1 would wrap to 0, the path would not shrink and the last
        // name would be looked up again one level down.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this node and gives null, not the node itself.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// A transform counts as its own child here.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.push_back(this);
}

glm::vec3 Transform::LocalEulerAngles() const { return ToEulerDegrees(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    localRotation_ = EulerDegrees(d);
    Moved();
}

glm::mat4 Transform::LocalToWorld() const {
    if (worldKnown_) return world_;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    // Asking the parent first fills its cache too, which keeps the rule that a known node has
    // known parents.
    world_ = parent_ ? parent_->LocalToWorld() * m : m;
    worldKnown_ = true;
    return world_;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

// The local position lies in the parent's space, so this node's own rotation and scale play no
// part.
glm::vec3 Transform::Position() const {
    return parent_ ? glm::vec3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::Rotation() const {
    if (rotationKnown_) return worldRotation_;
    worldRotation_ = parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
    rotationKnown_ = true;
    return worldRotation_;
}

// Multiplies scales per axis and ignores rotations between levels, so it is approximate when a
// turned child sits under an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1.0f)) : p;
    Moved();
}

void Transform::SetRotation(const glm::quat& r) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * r : r);
    Moved();
}

glm::vec3 Transform::EulerAngles() const { return ToEulerDegrees(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerDegrees(d)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

void Transform::Translate(const glm::vec3& delta, bool inWorld) {
    SetPosition(Position() + (inWorld ? delta : Rotation() * delta));
}

void Transform::Rotate(const glm::vec3& degrees, bool inWorld) {
    const glm::quat q = EulerDegrees(degrees);
    if (inWorld) {
        // Multiplying on the left turns about the world's axes; on the right, as below, about the
        // object's own.
        SetRotation(q * Rotation());
    } else {
        localRotation_ = glm::normalize(localRotation_ * q);
        Moved();
    }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 dir = target - Position();
    // Too close to give a direction; normalizing a zero vector would yield NaN.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH points +z at the target, the convention of Forward().
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

}  // namespace purr::platform
