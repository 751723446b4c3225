// platform/physics — the engine's physics world (Bullet underneath), one per engine.
//
// Made on first use by any collider, body or query (Engine::Service<PhysicsWorld>()), it installs
// itself in the frame's physics slot. Each frame it runs the pre-steps (navigation moves its
// agents there), then as many fixed steps as the scaled frame time covers (a long frame runs at
// most the cap and drops the rest). Every fixed step: colliders take their objects' poses, Bullet
// steps, dynamic bodies write their poses back, and contact events go out.
//
// Contact events, delivered to the enabled, started components of both objects (and of the
// rigidbody's object when the collider sits on a child of it), carrying the other collider:
//   trigger enter / stay / exit  — a trigger overlaps any other collider, whatever moves it (a
//                                  bare collider moved by its transform counts, no body needed);
//   collision enter / exit       — two solid colliders touch and at least one is on a dynamic body.
// Colliders of one object, of one body, or of an object and its descendants never pair up.
// A collider takes part only once it has started, so handlers run after the objects' Start.
// Events of one step go out in a fixed order (enters, stays, exits, each by age of the pair), so
// seeded runs repeat. The Collision handed over, and the colliders in it, are valid for the call.
//
// A collider that is switched off, deactivated or destroyed ends its contacts at once, from
// inside that call: both sides hear an exit if they can still hear (a destroyed object's own
// components do not). During a destroy the dying collider is still valid in those handlers;
// afterwards nothing refers to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Physics.h"

namespace purr::platform {

class Collider;
class Component;
class Engine;
struct Collision;
struct ControllerHit;
struct PhysicsWorldImpl;

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- simulation ---
    void SetGravity(const glm::vec3& gravity);
    glm::vec3 Gravity() const;
    void SetFixedStep(float seconds);  // default 1/60 s
    float FixedStep() const;
    void SetMaxSubSteps(int steps);  // per frame; time beyond that is dropped, default 5
    // What the physics slot runs with the frame's scaled time.
    void Simulate(float deltaSeconds);
    // Work that must run in the physics slot before the fixed steps; returns an id for removal.
    int AddPreStep(std::function<void(float deltaSeconds)> fn);
    void RemovePreStep(int id);
    // Brings every collider to its object's current pose (queries and Move do this themselves).
    void SyncTransforms();

    // --- queries ---
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance,
                 std::uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                    float maxDistance = kInfiniteDistance, std::uint32_t layerMask = kDefaultRaycastLayers,
                    QueryTriggers triggers = QueryTriggers::Collide, const ColliderFilter& accept = {});
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         std::uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);

    // Colliders and bodies in the world now (for tools and tests).
    int ColliderCount() const;
    int BodyCount() const;

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    friend struct PhysicsWorldImpl;

    // Component's contact callbacks are ours to call.
    static void SendTriggerEnter(Component& c, Collider& other);
    static void SendTriggerStay(Component& c, Collider& other);
    static void SendTriggerExit(Component& c, Collider& other);
    static void SendCollisionEnter(Component& c, Collision& collision);
    static void SendCollisionExit(Component& c, Collision& collision);
    static void SendControllerHit(Component& c, ControllerHit& hit);

    PhysicsWorldImpl& Impl() { return *impl_; }
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace purr::platform
