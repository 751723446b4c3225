// platform/physics — the Bullet side of the world. Only this folder's .cpp files include it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerSphereBox.h"

namespace purr::platform {

class Engine;
struct BodyState;
struct TriangleMesh;

struct Pose {
    glm::vec3 p{0.0f};
    glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const Pose& o) const { return p == o.p && q == o.q; }
};

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(p.q), ToBt(p.p));
}

// What a btCollisionObject's user pointer leads to: a collider standing alone, or a body.
struct ObjectRef {
    struct ColliderState* collider = nullptr;
    BodyState* body = nullptr;
};

struct ColliderState {
    Collider* collider = nullptr;
    std::uint64_t seq = 0;                    // registration order: stable ordering for events and queries
    std::unique_ptr<btCollisionShape> shape;  // in collider space, scale baked in
    btCollisionShape* active = nullptr;       // the shape in use: `shape`, or an unscaled mesh tree
    // Meshes keep their unscaled tree; the shape above is a scaled view of it.
    std::shared_ptr<const TriangleMesh> meshData;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btBvhTriangleMeshShape> meshTree;
    glm::vec3 builtScale{0.0f};
    bool shapeDirty = true;
    bool objectDirty = true;  // trigger flag or kind of standing changed: remake the object

    BodyState* attached = nullptr;  // nearest body above (events go to its object too)
    BodyState* body = nullptr;      // the body whose shape includes this one
    Pose rel;                       // pose in the body's frame, while a member

    // Standing alone (no body): its own object.
    std::unique_ptr<btCollisionObject> object;
    ObjectRef ref;
    bool inWorld = false;
    bool moving = false;  // moved by its transform at the last sync
    std::string placedTag;  // its object's tag when it went into the broadphase (contact tags)
    // Whether a component that hears trigger stays sits where this collider's events go, as of the
    // engine's component stamp below.
    bool hearsStay = false;
    std::uint64_t hearsStayStamp = 0;
    // Standing alone as a sphere or a box: its pairs with a trigger among them are ours to find
    // (see TriggerPairs.cpp), as of its placing in the broadphase.
    enum class Own : std::uint8_t { None, Sphere, Box };
    Own own = Own::None;
    bool ownTrigger = false;
    // Its object's tag as a small number, and its contact tags as a mask of those numbers.
    std::string tagName;
    std::uint32_t tagId = 0;
    std::uint64_t acceptMask = 0;
    bool acceptAll = true;     // no contact tags, as of now
    bool acceptExact = true;   // the mask holds every contact tag
    Pose pose;
    Pose synced;  // where its transform put it at the start of this sync
    bool poseValid = false;
};

struct BodyState {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    ObjectRef ref;
    std::vector<ColliderState*> members;  // in registration order
    bool dirty = true;
    bool inWorld = false;
    Pose pose;                       // last pose taken from (kinematic) or written to (dynamic) the transform
    glm::vec3 velocityBefore{0.0f};  // at the start of the last step: what a new contact is told
};

// One contact between two colliders, keyed by their registration numbers.
struct Contact {
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    bool trigger = false;
    bool ignored = false;  // same object, same body, or one under the other
    bool fresh = true;     // entered at the last scan
    std::uint64_t seenStep = 0;
    Collision forA, forB;  // what each side is told at enter
};

using ContactKey = std::pair<std::uint64_t, std::uint64_t>;  // (lower, higher) registration numbers

// The live contacts: records side by side, found by key through an open-addressed index, so that
// a step's scan costs a probe per touching pair and the walk for exits runs over plain memory.
class ContactTable {
  public:
    Contact* Find(const ContactKey& key);
    bool Has(const ContactKey& key) { return Find(key) != nullptr; }
    Contact& Add(const ContactKey& key, Contact c);  // the key must not be there yet
    void EraseAt(size_t i);                           // the record at i; the last one moves into its place
    size_t Size() const { return records_.size(); }
    Contact& At(size_t i) { return records_[i]; }
    static ContactKey KeyOf(const Contact& c);

  private:
    struct Slot {
        ContactKey key;
        std::uint32_t record = kEmpty;
    };
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    size_t Home(const ContactKey& key) const;
    size_t SlotOf(const ContactKey& key) const;  // the slot holding key, or an empty one
    void Grow();
    std::vector<Contact> records_;
    std::vector<Slot> slots_;  // a power of two long, at most half full
};

// A trigger pair found by our own sweep, alive while the two overlap. Sorted by key.
struct TriggerPair {
    ContactKey key;
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    bool ignored = false;
};

// One collider in the sweep for trigger pairs.
struct SweepEntry {
    btVector3 centre;
    btScalar reach;  // a sphere's radius, or the box's half diagonal
    btScalar lo, hi; // where it begins and ends along x, a hair wide
    std::uint32_t index;  // in registration order
    int code;             // PhysicsWorldImpl::OwnCode
    bool slow;            // its tags need the long way round (see Lets)
    bool hearsStay;       // anything its stays would go to wants them
    std::uint64_t tagBit, accept;
    std::uint64_t seq;
    ColliderState* st;
};

// A contact event ready to go out, independent of the records (which handlers may end).
struct ContactEvent {
    int kind = 0;  // 0 enter, 1 stay, 2 exit
    ContactKey key;
    bool trigger = false;
    WeakRef<Collider> a, b;
    WeakRef<Rigidbody> rbA, rbB;
    Collision forA, forB;
};

// Bullet's dispatcher, with the manifolds of our own trigger pairs (TriggerPairs.cpp) out of
// sight. Bullet still makes and drops them when it always did: where a manifold sits in its list
// decides the order in which the solver meets the solid contacts, and bodies' paths depend on that
// order. Whoever walks the list (the island pass, our scan) sees only the others, in that order.
class Dispatcher final : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* m) override;
    void Hide(btPersistentManifold* m);  // one of ours, fresh from its algorithm
    int getNumManifolds() const override;
    btPersistentManifold* getManifoldByIndexInternal(int i) override;
    const btPersistentManifold* getManifoldByIndexInternal(int i) const;
    btPersistentManifold** getInternalManifoldPointer() override;

  private:
    void Refresh() const;
    std::vector<std::uint8_t> hidden_;  // side by side with Bullet's list, kept in step with it
    mutable std::vector<btPersistentManifold*> shown_;
    mutable bool stale_ = false;
};

// Keeps the broadphase from making pairs that a collider's contact tags turn down.
struct PairFilter final : btOverlapFilterCallback {
    const struct PhysicsWorldImpl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorldImpl {
    PhysicsWorldImpl(Engine& engine, PhysicsWorld& owner);
    ~PhysicsWorldImpl();

    // --- registration (from the components) ---
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);

    // --- stepping ---
    void Simulate(float dt);
    void Sync();
    void FixedStep();
    void Refresh(ColliderState& st);  // a standalone collider to its transform, now

    // --- lookups ---
    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);
    static ColliderState* StateOf(const Collider& c) { return c.state_; }
    static bool Accepts(const Collider& c, std::uint32_t layerMask, QueryTriggers triggers);
    BodyState* EnsureBody(Rigidbody& rb);  // syncs so that the body exists now

    Engine& engine;
    PhysicsWorld& owner;
    // Bullet's pools hold 4096 manifolds and algorithms up front, touched page by page (about 4 MB per
    // world); a yard of eight pets uses a few hundred, and a crowd beyond the pool spills to the heap.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    Dispatcher dispatcher;
    TriggerSphereBoxFuncs sphereBoxFuncs{dispatcher, config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    std::vector<std::unique_ptr<ColliderState>> colliders;  // in registration order
    std::vector<std::unique_ptr<BodyState>> bodies;
    ContactTable contacts;
    std::vector<TriggerPair> triggerPairs;  // touching now, by key; never in the table above
    // Which of our sweep's kinds a standalone collider is, kept on its Bullet object as well.
    static int OwnCode(const ColliderState& st) {
        return static_cast<int>(st.own) | (st.ownTrigger ? 4 : 0);
    }
    static bool OwnsPair(int a, int b) {  // codes as above; bodies carry Bullet's -1
        return a > 0 && b > 0 && (a & 3) && (b & 3) && ((a | b) & 1) && ((a | b) & 4);
    }
    static bool OwnsPair(const ColliderState& a, const ColliderState& b) { return OwnsPair(OwnCode(a), OwnCode(b)); }
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    bool Live(const ContactKey& key);  // a contact of either kind lasts
    std::uint64_t nextSeq = 1;
    int filteredColliders = 0;  // registered colliders with contact tags
    PairFilter pairFilter;
    std::uint64_t stepCount = 0;
    bool membershipDirty = false;

    double accumulator = 0;
    float fixedStep = 1.0f / 60.0f;
    int maxSubSteps = 5;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    struct PreStep {
        int id;
        std::function<void(float)> fn;
    };
    std::vector<PreStep> preSteps;
    int nextPreStepId = 1;

  private:
    void Resolve();
    void BuildShape(ColliderState& st, const glm::vec3& scale);
    void PlaceStandalone(ColliderState& st);
    void RemoveStandalone(ColliderState& st);
    void RebuildBody(BodyState& b);
    void RemoveBodyFromWorld(BodyState& b);
    Pose StandalonePose(const ColliderState& st) const;
    static Pose StandalonePose(const ColliderState& st, const struct WorldFrame& frame);
    static Pose BodyPose(const BodyState& b);
    static Pose RelPose(const BodyState& b, const ColliderState& st);
    void WriteBack();
    void ScanContacts();
    // Our own pairs: the touching ones of this step, merged into `triggerPairs`, their events
    // added to the lists; pairs handed over to or from Bullet's table go on without events.
    void ScanTriggerPairs(std::vector<ContactEvent>& entered, std::vector<ContactEvent>& stayed,
                          std::vector<ContactEvent>& exited);
    void FindTriggerPairs();  // into the scratch below
    void MarkOwn(ColliderState& st);
    std::uint32_t TagId(const std::string& tag);
    ContactEvent MakeEvent(const TriggerPair& p, int kind) const;
    std::vector<SweepEntry> sweep;          // this step's spheres and boxes, by registration
    std::vector<std::pair<btScalar, std::uint32_t>> order;  // (lo, index), by lo
    // The same by lo, column by column, for a tight first pass.
    std::vector<btScalar> xLo, xHi, xX, xY, xZ, xReach, xRadius;
    std::vector<std::uint8_t> xCode;
    std::vector<std::uint64_t> xTag, xAccept;
    std::vector<std::uint32_t> xIndex;
    struct SweepKind {
        int code;
        std::uint64_t tag, accept;
        std::vector<std::uint32_t> members;  // places in the order by lo, rising
    };
    std::vector<SweepKind> kinds;
    std::vector<std::uint64_t> touching;  // row i: bits j > i of touching pairs
    std::vector<std::uint64_t> touchingList;  // (i << 32 | j), for crowds too big for the rows
    size_t words = 0;
    std::vector<TriggerPair> nextPairs;
    std::unordered_map<std::string, std::uint32_t> tagIds;
    void Touch(ColliderState& a, ColliderState& b, bool trigger, const btPersistentManifold& m);
    ContactEvent MakeEvent(const Contact& c, int kind) const;
    void Deliver(const ContactEvent& e);
    bool Ignores(const ColliderState& a, const ColliderState& b) const;
    bool HearsStay(ColliderState& s) const;  // whether anything a stay would be sent to wants it
    static void SortByKey(std::vector<ContactEvent>& events);
};

}  // namespace purr::platform
