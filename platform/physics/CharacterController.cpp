#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

GameObject& ControllerHit::gameObject() const {
    return collider->gameObject();
}
Transform& ControllerHit::transform() const {
    return collider->transform();
}

namespace {

// Solid colliders other than the mover and whatever moves with it.
bool Blocks(const Collider& c, const CharacterController& me) {
    return &c != &me && !c.IsTrigger() && !c.transform().IsChildOf(me.transform());
}

bool MayBlock(btBroadphaseProxy* proxy, const CharacterController& me) {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* ref = obj ? static_cast<const ObjectRef*>(obj->getUserPointer()) : nullptr;
    if (!ref) return false;
    return ref->body || Blocks(*ref->collider->collider, me);
}

struct SweepQuery : btCollisionWorld::ClosestConvexResultCallback {
    SweepQuery(const btVector3& from, const btVector3& to, const CharacterController& me)
        : ClosestConvexResultCallback(from, to), me(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayBlock(proxy, me); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorldImpl::ColliderOf(
            r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c || !Blocks(*c, me)) return m_closestHitFraction;
        hit = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const CharacterController& me;
    Collider* hit = nullptr;
};

// The deepest interpenetration of the mover's capsule with anything solid.
struct PenetrationQuery : btCollisionWorld::ContactResultCallback {
    PenetrationQuery(const btCollisionObject& self, const CharacterController& me) : self(self), me(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayBlock(proxy, me); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool selfIs0 = w0->getCollisionObject() == &self;
        Collider* c = PhysicsWorldImpl::ColliderOf(
            selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject(), selfIs0 ? index1 : index0);
        if (!c || !Blocks(*c, me)) return 0;
        if (cp.getDistance() < depth) {
            depth = cp.getDistance();
            const glm::vec3 n = ToGlm(cp.m_normalWorldOnB);  // from body 1 towards body 0
            push = selfIs0 ? n : -n;
        }
        return 0;
    }
    const btCollisionObject& self;
    const CharacterController& me;
    float depth = -1e-4f;  // shallower than this is just touching
    glm::vec3 push{0.0f};
};

struct RayQuery : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const btVector3& from, const btVector3& to, const CharacterController& me)
        : ClosestRayResultCallback(from, to), me(me) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // see Physics.cpp
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayBlock(proxy, me); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorldImpl::ColliderOf(
            r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c || !Blocks(*c, me)) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const CharacterController& me;
};

enum class Pass { Up, Side, Down };

struct HitRecord {
    Collider* collider;
    glm::vec3 point, normal, direction;
    float length;
};

}  // namespace

// The round bottom meets the edge of a step with a slanted contact; what counts is the face
// just beyond that edge, looked at straight from above.
bool CharacterController::GroundUnder(PhysicsWorldImpl& w, const glm::vec3& point, const glm::vec3& axis,
                                      float cosSlope) const {
    glm::vec3 out(point.x - axis.x, 0.0f, point.z - axis.z);
    const float len = glm::length(out);
    if (len < 1e-5f) return false;
    const glm::vec3 from = point + out * (0.01f / len) + glm::vec3(0, 0.02f, 0);
    const glm::vec3 to = from - glm::vec3(0, 0.04f, 0);
    RayQuery q(ToBt(from), ToBt(to), *this);
    w.world.rayTest(ToBt(from), ToBt(to), q);
    return q.hasHit() && q.m_hitNormalWorld.normalized().y() >= cosSlope - 1e-4f;
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    velocity_ = glm::vec3(0.0f);
    if (!world_ || !state_) return CollisionFlags::None;  // switched off: it does not move
    if (glm::length(motion) < minMoveDistance_) return flags_;
    PhysicsWorldImpl& w = world_->Impl();
    w.Sync();
    ColliderState* st = state_;
    if (!st || !st->object) return CollisionFlags::None;

    const glm::vec3 s = glm::abs(transform().LossyScale());
    const float r = std::max(1e-4f, radius_ * std::max(s.x, s.z));
    const float cyl = std::max(0.0f, height_ * s.y - 2 * r);
    const float skin = std::max(0.0f, skinWidth_);
    // Swept with the skin added, so the real capsule stops `skin` short of every surface.
    btCapsuleShape probe(r + skin, cyl);
    const glm::vec3 offset = WorldCenter() - transform().Position();
    const float cosSlope = std::cos(glm::radians(std::clamp(slopeLimit_, 0.0f, 90.0f)));

    const glm::vec3 start = transform().Position();
    glm::vec3 pos = start;
    auto placeObject = [&](const glm::vec3& p) {
        st->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(p + offset)));
    };

    // Out of whatever moved into us since the last move.
    for (int i = 0; i < 4; ++i) {
        PenetrationQuery q(*st->object, *this);
        w.world.contactTest(st->object.get(), q);
        if (q.push == glm::vec3(0.0f)) break;
        pos += q.push * (-q.depth + 1e-4f);
        placeObject(pos);
    }

    const glm::vec3 base = pos;
    CollisionFlags flags = CollisionFlags::None;
    std::vector<HitRecord> hits;
    auto slide = [&](glm::vec3 remaining, Pass pass, bool reportCeiling) {
        for (int i = 0; i < 4; ++i) {
            const float len = glm::length(remaining);
            if (len < 1e-6f) return;
            const glm::vec3 dir = remaining / len;
            const glm::vec3 from = pos + offset, to = from + remaining;
            SweepQuery q(ToBt(from), ToBt(to), *this);
            w.world.convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                                    btTransform(btQuaternion::getIdentity(), ToBt(to)), q);
            if (!q.hasHit() || !q.hit) {
                pos += remaining;
                return;
            }
            // A hair short, so that the next sweep starts clear of the surface.
            const float travel = std::max(0.0f, q.m_closestHitFraction * len - 1e-4f);
            pos += dir * travel;
            glm::vec3 n = ToGlm(q.m_hitNormalWorld);
            const float nl = glm::length(n);
            n = nl > 0 ? n / nl : -dir;
            if (glm::dot(n, dir) > 0) n = -n;
            if (std::none_of(hits.begin(), hits.end(),
                             [&](const HitRecord& h) { return h.collider == q.hit; }))
                hits.push_back({q.hit, ToGlm(q.m_hitPointWorld), n, dir, travel});
            const bool walkable = n.y >= cosSlope - 1e-4f;
            glm::vec3 rest = remaining - dir * travel;
            switch (pass) {
                case Pass::Up:
                    if (reportCeiling) flags = flags | CollisionFlags::Above;
                    return;
                case Pass::Side:
                    flags = flags | CollisionFlags::Sides;
                    if (!walkable) {
                        // Walls push back level: no climbing steep faces by walking into them.
                        n.y = 0;
                        if (glm::length(n) < 1e-4f) return;
                        n = glm::normalize(n);
                    }
                    break;
                case Pass::Down:
                    // An edge counts as ground only within a step of where the move began, or a
                    // capsule hung on a tall block's edge would climb it a step at a time.
                    if (walkable || (q.m_hitPointWorld.y() <= base.y + std::max(0.0f, stepOffset_) &&
                                     GroundUnder(w, ToGlm(q.m_hitPointWorld), pos + offset, cosSlope))) {
                        flags = flags | CollisionFlags::Below;
                        return;
                    }
                    flags = flags | CollisionFlags::Sides;  // too steep: slide down it
                    break;
            }
            remaining = rest - glm::dot(rest, n) * n;
        }
    };

    // Up by the step and any upward motion, across, then down by the step and any fall.
    const glm::vec3 horizontal(motion.x, 0.0f, motion.z);
    const bool walking = glm::length(horizontal) > 1e-6f;
    auto attempt = [&](float stepUp) {
        pos = base;
        flags = CollisionFlags::None;
        hits.clear();
        const float up = stepUp + std::max(motion.y, 0.0f);
        float raised = 0;
        if (up > 0) {
            slide({0.0f, up, 0.0f}, Pass::Up, motion.y > 0);
            raised = pos.y - base.y;
        }
        if (walking) slide(horizontal, Pass::Side, false);
        const float down = std::min(stepUp, raised) + std::max(-motion.y, 0.0f);
        if (down > 0) slide({0.0f, -down, 0.0f}, Pass::Down, false);
    };
    const float stepUp = IsGrounded() && walking ? std::max(0.0f, stepOffset_) : 0.0f;
    attempt(stepUp);
    // A step that does not end on walkable ground is no step (it would creep up steep slopes).
    if (stepUp > 0 && !Any(flags, CollisionFlags::Below) && pos.y > base.y + 1e-4f) attempt(0);

    transform().SetPosition(pos);
    w.Refresh(*st);
    flags_ = flags;
    const float dt = engine().Time().deltaTime;
    velocity_ = dt > 0 ? (pos - start) / dt : glm::vec3(0.0f);

    // Handlers run after the move is complete; they may move or switch things off.
    std::vector<WeakRef<Component>> receivers;
    for (auto& comp : gameObject().Components()) receivers.emplace_back(comp.get());
    for (const HitRecord& h : hits) {
        ControllerHit hit;
        hit.controller = this;
        hit.collider = h.collider;
        ColliderState* other = PhysicsWorldImpl::StateOf(*h.collider);
        hit.rigidbody = other && other->attached ? other->attached->rb : nullptr;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = h.direction;
        hit.moveLength = h.length;
        for (auto& ref : receivers) {
            Component* c = ref.Get();
            if (c && !c->Destroying() && c->Started() && c->IsActiveAndEnabled())
                PhysicsWorld::SendControllerHit(*c, hit);
        }
    }
    return flags;
}

}  // namespace purr::platform
