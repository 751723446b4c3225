/*
 * Gives Bullet a direct sphere against box test for pairs in which at least one side has no
 * contact response, and leaves other such pairs to the configuration's own algorithm. The create
 * functions choose between the two when Bullet sets up a pair. The measuring itself is a free
 * function, so that the trigger sweep can reach the same verdict without a manifold.
 */
#include "platform/physics/TriggerSphereBox.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace purr::platform {

namespace {

class TriggerSphereBox final : public btActivatingCollisionAlgorithm {
  public:
    TriggerSphereBox(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                     const btCollisionObjectWrapper* body1, bool sphereSecond)
        : btActivatingCollisionAlgorithm(info, body0, body1), sphereSecond_(sphereSecond) {
        // Taken before any touch is known, so a manifold alone does not mean contact; its points
        // do. It is held until the destructor returns it to the same dispatcher.
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    }
    ~TriggerSphereBox() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& /*info*/, btManifoldResult* result) override {
        if (!manifold_) return;
        // Has to come before addContactPoint, which writes into the manifold set here.
        result->setPersistentManifold(manifold_);
        if (manifold_->getNumContacts() > 0) manifold_->clearManifold();  // one fresh point a step

        const btCollisionObjectWrapper* sphereW = sphereSecond_ ? body1 : body0;
        const btCollisionObjectWrapper* boxW = sphereSecond_ ? body0 : body1;
        const auto* sphere = static_cast<const btSphereShape*>(sphereW->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxW->getCollisionShape());
        const btVector3 centre = sphereW->getWorldTransform().getOrigin();
        const SphereBoxGap gap = MeasureSphereBox(centre, sphere->getRadius(), boxW->getWorldTransform(), *box, true);
        // Points within the breaking threshold are kept even when the gap is positive, so a reader
        // must check the point's distance to tell touching from near. Beyond it the manifold stays
        // empty, having been cleared above.
        if (gap.distance > manifold_->getContactBreakingThreshold()) return;
        // The normal is on the second body and points at the first.
        if (sphereSecond_)
            result->addContactPoint(-gap.normal, centre - gap.normal * sphere->getRadius(), gap.distance);
        else
            result->addContactPoint(gap.normal, gap.onBox, gap.distance);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // 1 stands for the whole step: this pair never cuts a motion short.
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

  private:
    btPersistentManifold* manifold_ = nullptr;
    bool sphereSecond_;
};

bool Reports(const btCollisionObjectWrapper* w) {
    return (w->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

}  // namespace

SphereBoxGap MeasureSphereBox(const btVector3& centre, btScalar radius, const btTransform& boxT, const btBoxShape& box,
                              bool withPoints) {
    const btVector3 local = boxT.invXform(centre);
    // The core is the box shrunk by its margin, which is added back to the radius below. With half
    // extents 0.5 and margin 0.04, a sphere of radius 0.5 centred 0.9 along x has a gap of 0.44 to
    // the core and a distance of 0.44 - 0.54 = -0.1. Past an edge or corner this measures to a
    // rounded box.
    const btVector3& core = box.getHalfExtentsWithoutMargin();
    const btScalar margins = radius + box.getMargin();

    btVector3 closest(std::clamp(local.x(), -core.x(), core.x()), std::clamp(local.y(), -core.y(), core.y()),
                      std::clamp(local.z(), -core.z(), core.z()));
    btVector3 out = local - closest;  // from the core towards the centre
    const btScalar gap = out.length();
    SphereBoxGap g;
    // Also keeps the division away from a zero length, when the centre lies in or on the core.
    if (gap > SIMD_EPSILON) {
        out /= gap;
        g.distance = gap - margins;
    } else {
        // The centre is inside the core: out through the nearest face.
        int axis = 0;
        // With core 0.46 on each axis and the centre at (0.3, 0, -0.4), the depths are 0.16, 0.46
        // and 0.06, so z wins and the way out is -z. Equal depths keep the earlier axis.
        btScalar least = core[0] - std::fabs(local[0]);
        for (int i = 1; i < 3; ++i)
            if (core[i] - std::fabs(local[i]) < least) {
                least = core[i] - std::fabs(local[i]);
                axis = i;
            }
        out.setZero();
        out[axis] = local[axis] < 0 ? -1 : 1;
        // Only the chosen axis moves to the face; the other two keep the centre's own coordinates.
        closest[axis] = out[axis] * core[axis];
        g.distance = -least - margins;
    }
    // Callers that pass false may read the distance only; normal and onBox are not filled in.
    if (withPoints) {
        g.normal = boxT.getBasis() * out;
        g.onBox = boxT * (closest + out * box.getMargin());
    }
    return g;
}

TriggerSphereBoxCreateFunc::TriggerSphereBoxCreateFunc(btCollisionAlgorithmCreateFunc* solid, bool sphereSecond)
    : solid_(solid) {
    m_swapped = sphereSecond;
}

btCollisionAlgorithm* TriggerSphereBoxCreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                           const btCollisionObjectWrapper* body0,
                                                                           const btCollisionObjectWrapper* body1) {
    // One side without contact response is enough to take the pair from the solid algorithm.
    if (!Reports(body0) && !Reports(body1)) return solid_->CreateCollisionAlgorithm(info, body0, body1);
    // Bullet hands an algorithm's memory back to the dispatcher, so it must come from there and be
    // constructed in place.
    void* mem = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerSphereBox));
    return new (mem) TriggerSphereBox(info, body0, body1, m_swapped);
}

TriggerSphereBoxFuncs::TriggerSphereBoxFuncs(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config)
    : sphereBox(config.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE), false),
      boxSphere(config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE), true) {
    // The dispatcher keeps these addresses, so this object must stay where it is for as long as
    // the dispatcher creates pairs. Both orders are registered because Bullet looks the function
    // up by the ordered pair of shape types.
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
}

}  // namespace purr::platform
