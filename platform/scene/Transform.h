// platform/scene — position, rotation and scale of a game object within its parent.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace purr::platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return owner_; }

    // --- hierarchy ---
    Transform* Parent() const { return parent_; }
    // With worldPositionStays the object keeps its place in the world, else its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    Transform& Root();
    bool IsChildOf(const Transform& other) const;
    int SiblingIndex() const;
    void SetAsLastSibling();

    // --- local values ---
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        Moved();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Moved();
    }
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // --- world values ---
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    glm::vec3 EulerAngles() const;  // degrees, world
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

    glm::vec3 Forward() const;  // +z
    glm::vec3 Right() const;    // +x
    glm::vec3 Up() const;       // +y

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    void Translate(const glm::vec3& delta, bool inWorld = false);
    // Rotates by euler degrees about the object's own axes (or the world's).
    void Rotate(const glm::vec3& degrees, bool inWorld = false);
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    // This one or a parent moved: the world values below here must be worked out again.
    void Moved() {
        if (worldKnown_ || rotationKnown_) ForgetWorld();
    }
    void ForgetWorld();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // The world matrix and rotation as last worked out, good while nothing above has moved. Known
    // only where every parent's is known too, so forgetting stops where it was forgotten already.
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldKnown_ = false, rotationKnown_ = false;
};

// Helpers shared by game code: euler degrees (applied z, x, y as the game's authoring tools did)
// to and from quaternions.
glm::quat EulerDegrees(const glm::vec3& degrees);
glm::vec3 ToEulerDegrees(const glm::quat& q);

}  // namespace purr::platform
