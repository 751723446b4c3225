// platform/physics — sphere against box for pairs that only report (a trigger on either side).
//
// Bullet sends spheres and boxes through its general convex test (GJK, then EPA once they overlap),
// which is most of the narrow phase of a crowd of pets whose head spheres sweep over one another's
// bodies. A trigger needs only whether the two meet, and for a sphere and a box that is a clamp and
// a length: the distance from the sphere's centre to the box's core less the sphere's radius and the
// box's margin, as the general test measures it. Pairs that collide for real keep Bullet's test.
#pragma once

#include <btBulletCollisionCommon.h>

namespace purr::platform {

// How far a sphere's surface is from a box's (negative: by how much they overlap), measured from
// the box's core less its margin as Bullet's convex test does; `normal` (world, from the box
// towards the sphere) and `onBox` (the nearest point of the box's surface) when asked for.
struct SphereBoxGap {
    btScalar distance = 0;
    btVector3 normal{0, 0, 0};
    btVector3 onBox{0, 0, 0};
};
SphereBoxGap MeasureSphereBox(const btVector3& centre, btScalar radius, const btTransform& boxT, const btBoxShape& box,
                              bool withPoints);

class TriggerSphereBoxCreateFunc final : public btCollisionAlgorithmCreateFunc {
  public:
    // `solid` makes the algorithm of pairs where neither side is a trigger.
    TriggerSphereBoxCreateFunc(btCollisionAlgorithmCreateFunc* solid, bool sphereSecond);
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;

  private:
    btCollisionAlgorithmCreateFunc* solid_;
};

// Registers the above for both orders of sphere and box on `dispatcher`; `config` gives the solid
// pairs' algorithms. The create functions must outlive the dispatcher's use of them.
struct TriggerSphereBoxFuncs {
    TriggerSphereBoxFuncs(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
    TriggerSphereBoxCreateFunc sphereBox, boxSphere;
};

}  // namespace purr::platform
