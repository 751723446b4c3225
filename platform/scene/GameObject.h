// platform/scene — the objects of a scene.
//
// The engine owns every game object. The transform hierarchy is made of plain pointers; a
// destroyed parent takes its children with it. Destroy is always deferred to the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/scene/WeakRef.h"

namespace purr::platform {

class Scene;
class Engine;

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool Destroying() const { return destroying_; }

    // The scene of the root of this object's hierarchy.
    Scene* GetScene() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (includeInactive || ActiveInHierarchy())
            if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (auto* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->Parent())
            if (auto* c = t->Owner().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    const LifeToken& Life() const { return life_; }

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (includeInactive || ActiveInHierarchy())
            for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.Children()) child->Owner().CollectInChildren(out, includeInactive);
    }
    // Runs OnEnable/OnDisable (and a first Awake) for components whose active state changed.
    void PropagateActive(bool wasActive);
    // An active flag or a parent changed somewhere: every cached ActiveInHierarchy is stale.
    void HierarchyChanged();

    Engine& engine_;
    Transform transform_;
    LifeToken life_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool finalized_ = false;  // its OnDestroy calls have run; freed at the end of that pass
    mutable bool activeCached_ = false;
    mutable std::uint64_t activeStamp_ = 0;  // the engine's hierarchy stamp activeCached_ holds for
    Scene* scene_ = nullptr;  // meaningful on roots only
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace purr::platform
