// platform/scene — behaviour attached to a game object.
//
// Lifecycle: Awake and OnEnable when the object first becomes active (for templates and scene
// builders: once the whole tree is built), Start before the first Update of the frame after
// creation, then Update and LateUpdate every frame while active and enabled, OnDisable when it
// stops being so, OnDestroy when the engine removes it at the end of a frame.
#pragma once

#include <functional>
#include <memory>

#include "platform/scene/WeakRef.h"
#include "platform/time/Coroutine.h"

namespace purr::platform {

class Engine;
class GameObject;
class Transform;
class Collider;         // platform/physics
struct Collision;       // platform/physics
struct ControllerHit;   // platform/physics

class Component {
public:
    Component() : life_(std::make_shared<char>(0)) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool Started() const { return started_; }
    bool Destroying() const { return destroying_; }
    // Trigger stays come every physics step for every overlap; only components that say so hear them.
    virtual bool ListensToTriggerStay() const { return false; }

    // Sibling lookups, as on the game object.
    template <class T>
    T* GetComponent() const;

    // --- coroutines and delayed calls, owned by this component ---
    CoroutineId StartCoroutine(Coroutine co);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();
    void Invoke(double delaySeconds, std::function<void()> fn);
    void InvokeRepeating(double delaySeconds, double rateSeconds, std::function<void()> fn);
    void CancelInvoke();
    bool IsInvoking() const;

    const LifeToken& Life() const { return life_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The first call of one never written tells the engine to skip it from then on.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contacts, delivered by the physics world in the frame's physics slot.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnCollisionExit(Collision& /*collision*/) {}
    virtual void OnControllerColliderHit(ControllerHit& /*hit*/) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class PhysicsWorld;  // delivers the contact callbacks above

    GameObject* owner_ = nullptr;
    LifeToken life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool destroying_ = false;
    bool noUpdate_ = false, noLateUpdate_ = false;
};

}  // namespace purr::platform

// GetComponent above needs the whole GameObject; bring it in for every user of this header.
#include "platform/scene/GameObject.h"
