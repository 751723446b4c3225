/*
 * Answers ray casts, sphere sweeps and sphere overlaps from the Bullet world. Each query checks
 * its input, calls Sync so that pending changes to colliders count, runs Bullet with one of the
 * callback structs, and converts the outcome. Filtering happens twice: needsCollision judges whole
 * objects, and addSingleResult judges the single collider that was met, since one body object may
 * stand for several. The Physics functions at the end only forward to the PhysicsWorld service
 * that Game() provides.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

namespace {

// Rays longer than this are cut: far enough for any stage, near enough for float precision.
constexpr float kLongestRay = 10000.0f;

struct RayQuery : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const btVector3& from, const btVector3& to, std::uint32_t mask, QueryTriggers triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {
        // Bullet's default ray against convex shapes misses surfaces that start within about a
        // centimetre of the origin; the GJK cast does not.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Bullet objects that carry no ObjectRef are left out of the query. The `collider` link is
        // followed only when `body` is null.
        auto* ref = obj ? static_cast<const ObjectRef*>(obj->getUserPointer()) : nullptr;
        if (!ref) return false;
        // A body's children are told apart per hit.
        return ref->body || PhysicsWorldImpl::Accepts(*ref->collider->collider, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's number in m_triangleIndex; -1 stands for
        // no part number.
        Collider* c = PhysicsWorldImpl::ColliderOf(
            r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Returning the fraction unchanged leaves the ray at its present reach, so a rejected
        // trigger at 0.2 does not hide a wall at 0.6.
        if (!c || !PhysicsWorldImpl::Accepts(*c, mask, triggers)) return m_closestHitFraction;
        // Bullet reports nothing farther than the closest hit so far, so each accepted collider
        // may replace the last, and the one left at the end is the nearest.
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    std::uint32_t mask;
    QueryTriggers triggers;
    Collider* hit = nullptr;
};

struct SweepQuery : btCollisionWorld::ClosestConvexResultCallback {
    SweepQuery(const btVector3& from, const btVector3& to, std::uint32_t mask, QueryTriggers triggers,
               const ColliderFilter& accept)
        : ClosestConvexResultCallback(from, to), mask(mask), triggers(triggers), accept(accept) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* ref = obj ? static_cast<const ObjectRef*>(obj->getUserPointer()) : nullptr;
        if (!ref) return false;
        return ref->body || PhysicsWorldImpl::Accepts(*ref->collider->collider, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorldImpl::ColliderOf(
            r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c || !PhysicsWorldImpl::Accepts(*c, mask, triggers)) return m_closestHitFraction;
        // An empty filter accepts everything. A given one runs last, on colliders that already
        // passed mask and triggers, and can be called for several candidates, not just the final
        // hit; it should not count on being called once.
        if (accept && !accept(*c)) return m_closestHitFraction;
        hit = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    std::uint32_t mask;
    QueryTriggers triggers;
    // Held by reference, so the query must not outlive the filter passed to it; SphereCast keeps
    // it on its own stack.
    const ColliderFilter& accept;
    Collider* hit = nullptr;
};

struct OverlapQuery : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const btCollisionObject& probe, std::uint32_t mask, QueryTriggers triggers)
        : probe(probe), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* ref = obj ? static_cast<const ObjectRef*>(obj->getUserPointer()) : nullptr;
        if (!ref) return false;
        return ref->body || PhysicsWorldImpl::Accepts(*ref->collider->collider, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may hand over the pair in either order, so the probe's side is found by address
        // and the collider taken from the other side.
        const bool probeIs0 = w0->getCollisionObject() == &probe;
        Collider* c = PhysicsWorldImpl::ColliderOf(
            probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject(), probeIs0 ? index1 : index0);
        // One collider can produce several contacts, for example one per mesh triangle, yet is
        // listed once. The StateOf test matters later: OverlapSphere sorts by that state without
        // checking it for null.
        if (c && PhysicsWorldImpl::StateOf(*c) && PhysicsWorldImpl::Accepts(*c, mask, triggers) &&
            std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }

    const btCollisionObject& probe;
    std::uint32_t mask;
    QueryTriggers triggers;
    std::vector<Collider*> found;
};

}  // namespace

glm::vec3 Ray::GetPoint(float distance) const {
    const float len = glm::length(direction);
    return len > 0 ? origin + direction * (distance / len) : origin;
}

GameObject& RaycastHit::gameObject() const {
    return collider->gameObject();
}
Transform& RaycastHit::transform() const {
    return collider->transform();
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                           QueryTriggers triggers) {
    const float len = glm::length(ray.direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(len > 0) || !(maxDistance > 0)) return false;
    impl_->Sync();
    const glm::vec3 dir = ray.direction / len;
    // Also keeps the end point finite: an infinite distance times a zero component of `dir` would
    // be NaN.
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * reach);
    RayQuery q(from, to, layerMask, triggers);
    impl_->world.rayTest(from, to, q);
    // `hit` is written only past this point, so after a miss the caller's struct keeps its old
    // contents.
    if (!q.hasHit() || !q.hit) return false;
    hit.collider = q.hit;
    ColliderState* st = PhysicsWorldImpl::StateOf(*q.hit);
    // Stays null for scenery that belongs to no rigidbody.
    hit.rigidbody = st && st->attached ? st->attached->rb : nullptr;
    hit.point = ToGlm(q.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(q.m_hitNormalWorld));
    // The fraction refers to the shortened ray, so it is multiplied by `reach` and not by
    // maxDistance: 0.25 of 40 is 10.
    hit.distance = q.m_closestHitFraction * reach;
    return true;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                               float maxDistance, std::uint32_t layerMask, QueryTriggers triggers,
                               const ColliderFilter& accept) {
    const float len = glm::length(direction);
    // A radius of zero is refused here, whereas OverlapSphere accepts it.
    if (!(len > 0) || !(maxDistance > 0) || !(radius > 0)) return false;
    impl_->Sync();
    const glm::vec3 dir = direction / len;
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    btSphereShape sphere(radius);
    SweepQuery q(from, to, layerMask, triggers, accept);
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), q);
    if (!q.hasHit() || !q.hit) return false;
    hit.collider = q.hit;
    ColliderState* st = PhysicsWorldImpl::StateOf(*q.hit);
    hit.rigidbody = st && st->attached ? st->attached->rb : nullptr;
    hit.point = ToGlm(q.m_hitPointWorld);
    const glm::vec3 n = ToGlm(q.m_hitNormalWorld);
    // A zero normal would become NaN when normalised, so the hit then faces back along the sweep.
    hit.normal = glm::length(n) > 0 ? glm::normalize(n) : -dir;
    // This is how far the sphere's centre travelled, not the distance to `point`: radius 0.5 sent
    // straight at a wall 5 away gives 4.5.
    hit.distance = q.m_closestHitFraction * reach;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   std::uint32_t layerMask, QueryTriggers triggers) {
    // Negative and NaN radii find nothing. Zero is allowed and raised to 1e-5 below, which makes
    // it a test of practically a single point.
    if (!(radius >= 0)) return {};
    impl_->Sync();
    btSphereShape sphere(std::max(radius, 1e-5f));
    // A temporary object that is never added to the world; contactTest only needs its shape and
    // pose, and both it and the sphere live until the query is done.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapQuery q(probe, layerMask, triggers);
    impl_->world.contactTest(&probe, q);
    // Ordering by `seq` makes the result independent of the order in which Bullet came across the
    // colliders.
    std::sort(q.found.begin(), q.found.end(), [](const Collider* a, const Collider* b) {
        return PhysicsWorldImpl::StateOf(*a)->seq < PhysicsWorldImpl::StateOf(*b)->seq;
    });
    return q.found;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggers triggers) {
    return Game().Service<PhysicsWorld>().Raycast(ray, hit, maxDistance, layerMask, triggers);
}
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggers triggers) {
    // The direction is passed on as it is, because the world's Raycast normalises it.
    return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}
bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask, QueryTriggers triggers,
                         const ColliderFilter& accept) {
    return Game().Service<PhysicsWorld>().SphereCast(origin, radius, direction, hit, maxDistance, layerMask,
                                                     triggers, accept);
}
std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
    return Game().Service<PhysicsWorld>().OverlapSphere(center, radius, layerMask, triggers);
}
// The service is looked up on each call and no gravity value is kept here, so this reads what the
// world currently holds.
glm::vec3 Physics::Gravity() {
    return Game().Service<PhysicsWorld>().Gravity();
}
void Physics::SetGravity(const glm::vec3& g) {
    Game().Service<PhysicsWorld>().SetGravity(g);
}

}  // namespace purr::platform
