#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/diag/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

namespace {

// Collision groups. Scenery never pairs with scenery, bodies that only follow their transforms
// never pair with each other; triggers and dynamic bodies see everything.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kGroupCharacter = btBroadphaseProxy::CharacterFilter;
constexpr int kMaskPassive = kGroupDynamic | kGroupTrigger;

// Solid contacts count within this gap, so a resting body does not flicker in and out.
constexpr float kTouchGap = 0.01f;

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ContactTable

ContactKey ContactTable::KeyOf(const Contact& c) {
    return {c.a->seq, c.b->seq};
}

size_t ContactTable::Home(const ContactKey& key) const {
    std::uint64_t h = key.first * 0x9E3779B97F4A7C15ull ^ (key.second + 0x632BE59BD9B4E019ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<size_t>(h) & (slots_.size() - 1);
}

size_t ContactTable::SlotOf(const ContactKey& key) const {
    const size_t mask = slots_.size() - 1;
    size_t i = Home(key);
    while (slots_[i].record != kEmpty && slots_[i].key != key) i = (i + 1) & mask;
    return i;
}

Contact* ContactTable::Find(const ContactKey& key) {
    if (slots_.empty()) return nullptr;
    const Slot& s = slots_[SlotOf(key)];
    return s.record == kEmpty ? nullptr : &records_[s.record];
}

void ContactTable::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    for (const Slot& s : old)
        if (s.record != kEmpty) slots_[SlotOf(s.key)] = s;
}

Contact& ContactTable::Add(const ContactKey& key, Contact c) {
    if ((records_.size() + 1) * 2 > slots_.size()) Grow();
    Slot& s = slots_[SlotOf(key)];
    assert(s.record == kEmpty && "ContactTable::Add: the key is there already");
    s.key = key;
    s.record = static_cast<std::uint32_t>(records_.size());
    records_.push_back(std::move(c));
    return records_.back();
}

void ContactTable::EraseAt(size_t at) {
    const size_t mask = slots_.size() - 1;
    size_t hole = SlotOf(KeyOf(records_[at]));
    // Linear probing without tombstones: pull later entries of the run back over the hole.
    slots_[hole].record = kEmpty;
    for (size_t i = (hole + 1) & mask; slots_[i].record != kEmpty; i = (i + 1) & mask) {
        const size_t home = Home(slots_[i].key);
        // The entry may fill the hole unless its home lies cyclically in (hole, i].
        const bool stays = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (stays) continue;
        slots_[hole] = slots_[i];
        slots_[i].record = kEmpty;
        hole = i;
    }
    const size_t last = records_.size() - 1;
    if (at != last) {
        records_[at] = std::move(records_[last]);
        slots_[SlotOf(KeyOf(records_[at]))].record = static_cast<std::uint32_t>(at);
    }
    records_.pop_back();
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<PhysicsWorldImpl>(engine, *this)) {
    engine.SetPhysicsStep([this](float dt) { impl_->Simulate(dt); });
}

PhysicsWorld::~PhysicsWorld() {
    impl_->engine.SetPhysicsStep(nullptr);
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (b->inWorld && b->rb->UseGravity() && !b->rb->IsKinematic()) {
            b->body->setGravity(ToBt(g));
            b->body->activate(true);
        }
}
glm::vec3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}
void PhysicsWorld::SetFixedStep(float seconds) {
    assert(seconds > 0 && "PhysicsWorld::SetFixedStep: the step must be positive");
    impl_->fixedStep = seconds;
}
float PhysicsWorld::FixedStep() const {
    return impl_->fixedStep;
}
void PhysicsWorld::SetMaxSubSteps(int steps) {
    impl_->maxSubSteps = std::max(1, steps);
}
void PhysicsWorld::Simulate(float dt) {
    impl_->Simulate(dt);
}
void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

int PhysicsWorld::AddPreStep(std::function<void(float)> fn) {
    const int id = impl_->nextPreStepId++;
    impl_->preSteps.push_back({id, std::move(fn)});
    return id;
}
void PhysicsWorld::RemovePreStep(int id) {
    std::erase_if(impl_->preSteps, [id](const PhysicsWorldImpl::PreStep& p) { return p.id == id; });
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

void PhysicsWorld::SendTriggerEnter(Component& c, Collider& other) {
    c.OnTriggerEnter(other);
}
void PhysicsWorld::SendTriggerStay(Component& c, Collider& other) {
    c.OnTriggerStay(other);
}
void PhysicsWorld::SendTriggerExit(Component& c, Collider& other) {
    c.OnTriggerExit(other);
}
void PhysicsWorld::SendCollisionEnter(Component& c, Collision& col) {
    c.OnCollisionEnter(col);
}
void PhysicsWorld::SendCollisionExit(Component& c, Collision& col) {
    c.OnCollisionExit(col);
}
void PhysicsWorld::SendControllerHit(Component& c, ControllerHit& hit) {
    c.OnControllerColliderHit(hit);
}

// ---------------------------------------------------------------------------------------------
// Registration

PhysicsWorldImpl::PhysicsWorldImpl(Engine& e, PhysicsWorld& o)
    : engine(e), owner(o), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(ToBt(gravity));
    // Scenery is asleep and moved by hand (with its bounds updated then), so only awake
    // objects need their bounds recomputed every step.
    world.setForceUpdateAllAabbs(false);
    pairFilter.world = this;
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    dispatcher.setNearCallback(&NearCallback);
}

void PhysicsWorldImpl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                    const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!OwnsPair(o0->getUserIndex2(), o1->getUserIndex2())) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Ours to judge (TriggerPairs.cpp). The pair still gets its algorithm, and with it its manifold,
    // when Bullet would make them: the order in which manifolds come and go is the order in which
    // the solver meets the solid contacts, and the bodies' paths must not change with it.
    if (pair.m_algorithm || !dispatcher.needsCollision(o0, o1)) return;
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    // Its manifold stays empty and only holds its place in Bullet's list.
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) static_cast<Dispatcher&>(dispatcher).Hide(manifolds[i]);
}

namespace {
// Whether the colliders of `self` let `other` pair with them; a body lets every pair through here
// (its members' tags turn down the contacts, not the collision).
bool LetsPair(const btCollisionObject& self, const btCollisionObject& other) {
    const auto* ref = static_cast<const ObjectRef*>(self.getUserPointer());
    if (!ref || !ref->collider || ref->collider->acceptAll) return true;
    const Collider& c = *ref->collider->collider;
    const auto* otherRef = static_cast<const ObjectRef*>(other.getUserPointer());
    if (!otherRef) return true;
    if (otherRef->collider) return c.AcceptsContactWith(otherRef->collider->collider->gameObject());
    if (!otherRef->body) return true;
    for (const ColliderState* m : otherRef->body->members)
        if (c.AcceptsContactWith(m->collider->gameObject())) return true;
    return false;
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Bullet's own test of groups and masks first.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    if (world->filteredColliders == 0) return true;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return !o0 || !o1 || (LetsPair(*o0, *o1) && LetsPair(*o1, *o0));
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // The engine removes every object before its services, so normally nothing is left here;
    // whatever is, forgets us so that its destructor does not call back.
    for (auto& st : colliders) {
        if (st->inWorld) world.removeCollisionObject(st->object.get());
        st->collider->state_ = nullptr;
        st->collider->world_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->rb->state_ = nullptr;
        b->rb->world_ = nullptr;
    }
}

void PhysicsWorldImpl::AddCollider(Collider& c) {
    auto st = std::make_unique<ColliderState>();
    st->collider = &c;
    st->seq = nextSeq++;
    st->ref.collider = st.get();
    st->acceptAll = c.ContactTags().empty();
    c.state_ = st.get();
    colliders.push_back(std::move(st));
    membershipDirty = true;
    if (!c.ContactTags().empty()) ++filteredColliders;
}

void PhysicsWorldImpl::RemoveCollider(Collider& c) {
    ColliderState* st = c.state_;
    if (!st) return;
    if (st->body) {
        // Its shape is about to go: the body leaves the world until it is rebuilt without it.
        RemoveBodyFromWorld(*st->body);
        std::erase(st->body->members, st);
        st->body->dirty = true;
    }
    RemoveStandalone(*st);
    if (!c.ContactTags().empty()) --filteredColliders;

    // End its contacts; tell the other sides once the records are gone, in key order.
    std::vector<ContactEvent> events;
    for (size_t i = contacts.Size(); i-- > 0;) {
        const Contact& ct = contacts.At(i);
        if (ct.a != st && ct.b != st) continue;
        if (!ct.ignored) events.push_back(MakeEvent(ct, 2));
        contacts.EraseAt(i);
    }
    std::erase_if(triggerPairs, [&](const TriggerPair& p) {
        if (p.a != st && p.b != st) return false;
        if (!p.ignored) events.push_back(MakeEvent(p, 2));
        return true;
    });
    SortByKey(events);
    c.state_ = nullptr;
    std::erase_if(colliders, [st](const std::unique_ptr<ColliderState>& p) { return p.get() == st; });
    membershipDirty = true;
    for (const ContactEvent& e : events) Deliver(e);
}

void PhysicsWorldImpl::AddBody(Rigidbody& rb) {
    auto b = std::make_unique<BodyState>();
    b->rb = &rb;
    b->ref.body = b.get();
    btRigidBody::btRigidBodyConstructionInfo info(rb.Mass(), nullptr, &b->empty);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(&b->ref);
    rb.state_ = b.get();
    bodies.push_back(std::move(b));
    membershipDirty = true;
}

void PhysicsWorldImpl::RemoveBody(Rigidbody& rb) {
    BodyState* b = rb.state_;
    if (!b) return;
    RemoveBodyFromWorld(*b);
    for (auto& st : colliders) {
        if (st->body == b) st->body = nullptr;
        if (st->attached == b) st->attached = nullptr;
    }
    rb.state_ = nullptr;
    std::erase_if(bodies, [b](const std::unique_ptr<BodyState>& p) { return p.get() == b; });
    membershipDirty = true;
}

BodyState* PhysicsWorldImpl::EnsureBody(Rigidbody& rb) {
    if (rb.state_ && (!rb.state_->inWorld || rb.state_->dirty || membershipDirty)) Sync();
    return rb.state_ && rb.state_->inWorld ? rb.state_ : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sync: every collider and body to its object's pose and current shape

void PhysicsWorldImpl::Resolve() {
    membershipDirty = false;
    std::vector<std::vector<ColliderState*>> members(bodies.size());
    auto indexOf = [this](BodyState* b) {
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].get() == b) return i;
        return bodies.size();
    };
    for (auto& up : colliders) {
        ColliderState& st = *up;
        Collider& c = *st.collider;
        BodyState* attached = nullptr;
        for (const Transform* t = &c.transform(); t && !attached; t = t->Parent())
            for (auto& comp : t->Owner().Components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->state_) {
                    attached = rb->state_;
                    break;
                }
        if (c.kind_ == Collider::Kind::Character) attached = nullptr;  // a mover is its own thing
        BodyState* body = attached;
        if (c.IsTrigger()) body = nullptr;
        if (c.kind_ == Collider::Kind::Mesh && body) {
            if (!body->rb->IsKinematic())
                LogLine("physics",
                        "a MeshCollider under a dynamic Rigidbody stays behind as scenery; "
                        "use box, sphere or capsule colliders on moving bodies");
            body = nullptr;
        }
        if (st.attached != attached) st.hearsStayStamp = 0;
        st.attached = attached;
        if (body != st.body) {
            if (st.body) st.body->dirty = true;
            if (body) {
                body->dirty = true;
                RemoveStandalone(st);
            }
            st.body = body;
        }
        if (body) members[indexOf(body)].push_back(&st);
    }
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]->members != members[i]) {
            bodies[i]->members = std::move(members[i]);
            bodies[i]->dirty = true;
        }
}

void PhysicsWorldImpl::BuildShape(ColliderState& st, const glm::vec3& scale) {
    Collider& c = *st.collider;
    st.builtScale = scale;
    st.shapeDirty = false;
    const glm::vec3 s = glm::abs(scale);
    std::unique_ptr<btCollisionShape> shape;
    switch (c.kind_) {
        case Collider::Kind::Box: {
            const glm::vec3 half =
                glm::max(glm::abs(static_cast<BoxCollider&>(c).Size()) * s * 0.5f, glm::vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet's margin lives inside the box and rounds its edges: keep it small so that steps
            // and table edges stay sharp.
            box->setMargin(std::min(0.01f, 0.2f * std::min({half.x, half.y, half.z})));
            shape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            const float r =
                std::max(1e-4f, static_cast<SphereCollider&>(c).Radius() * std::max({s.x, s.y, s.z}));
            shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case Collider::Kind::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            const int axis = static_cast<int>(cap.Direction());
            const float along = s[axis];
            const float across = axis == 0   ? std::max(s.y, s.z)
                                 : axis == 1 ? std::max(s.x, s.z)
                                             : std::max(s.x, s.y);
            const float r = std::max(1e-4f, cap.Radius() * across);
            const float cyl = std::max(0.0f, cap.Height() * along - 2 * r);
            if (axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else
                shape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
        case Collider::Kind::Character: {
            auto& cc = static_cast<CharacterController&>(c);
            const float r = std::max(1e-4f, cc.Radius() * MaxAbs(s.x, s.z));
            const float cyl = std::max(0.0f, cc.Height() * s.y - 2 * r);
            shape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
        case Collider::Kind::Mesh: {
            auto& mc = static_cast<MeshCollider&>(c);
            const auto& mesh = mc.Mesh();
            if (st.meshData != mesh) {
                st.meshTree.reset();
                st.meshArray.reset();
                st.meshData = mesh;
                if (mesh && mesh->indices.size() >= 3 && !mesh->vertices.empty()) {
                    btIndexedMesh part;
                    part.m_numTriangles = static_cast<int>(mesh->indices.size() / 3);
                    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
                    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
                    part.m_numVertices = static_cast<int>(mesh->vertices.size());
                    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
                    part.m_vertexStride = sizeof(glm::vec3);
                    part.m_indexType = PHY_INTEGER;
                    part.m_vertexType = PHY_FLOAT;
                    st.meshArray = std::make_unique<btTriangleIndexVertexArray>();
                    st.meshArray->addIndexedMesh(part, PHY_INTEGER);
                    st.meshTree = std::make_unique<btBvhTriangleMeshShape>(st.meshArray.get(), true);
                }
            }
            if (st.meshTree && scale == glm::vec3(1.0f)) {
                // Unscaled, as stage geometry mostly is: the tree itself, without the scaled view.
                st.shape.reset();
                st.meshTree->setUserPointer(&c);
                st.active = st.meshTree.get();
                return;
            }
            if (st.meshTree)
                shape = std::make_unique<btScaledBvhTriangleMeshShape>(st.meshTree.get(), ToBt(scale));
            else
                shape = std::make_unique<btEmptyShape>();
            break;
        }
    }
    shape->setUserPointer(&c);
    st.shape = std::move(shape);
    st.active = st.shape.get();
}

struct WorldFrame {
    glm::mat4 m;
    glm::quat q;
    glm::vec3 s;
};

namespace {
// The world matrix, rotation and scale of `t` in one walk up its parents, each worked out exactly
// as Transform's LocalToWorld, Rotation and LossyScale work them out (a pet's head sits deep in
// its bones, and those walk up once each).
WorldFrame FrameOf(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4(1.0f), t.LocalScale());
    const Transform* parent = t.Parent();
    if (!parent) return {local, t.LocalRotation(), t.LocalScale()};
    const WorldFrame up = FrameOf(*parent);
    return {up.m * local, up.q * t.LocalRotation(), up.s * t.LocalScale()};
}
}  // namespace

Pose PhysicsWorldImpl::StandalonePose(const ColliderState& st) const {
    return StandalonePose(st, FrameOf(st.collider->transform()));
}

Pose PhysicsWorldImpl::StandalonePose(const ColliderState& st, const WorldFrame& f) {
    const Collider& c = *st.collider;
    Pose p;
    p.p = glm::vec3(f.m * glm::vec4(c.Center(), 1.0f));
    if (c.kind_ != Collider::Kind::Character) p.q = f.q;
    return p;
}

Pose PhysicsWorldImpl::BodyPose(const BodyState& b) {
    const Transform& t = b.rb->transform();
    return {t.Position(), t.Rotation()};
}

Pose PhysicsWorldImpl::RelPose(const BodyState& b, const ColliderState& st) {
    // From the locals between the body and the collider, so that the body's own motion never
    // shows up as a change of the child's place in it.
    const Transform& bodyT = b.rb->transform();
    glm::mat4 m(1.0f);
    glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
    for (const Transform* t = &st.collider->transform(); t && t != &bodyT; t = t->Parent()) {
        m = glm::translate(glm::mat4(1.0f), t->LocalPosition()) * glm::mat4_cast(t->LocalRotation()) *
            glm::scale(glm::mat4(1.0f), t->LocalScale()) * m;
        r = t->LocalRotation() * r;
    }
    m = glm::scale(glm::mat4(1.0f), bodyT.LossyScale()) * m;
    return {glm::vec3(m * glm::vec4(st.collider->Center(), 1.0f)), r};
}

void PhysicsWorldImpl::RemoveStandalone(ColliderState& st) {
    if (st.inWorld) world.removeCollisionObject(st.object.get());
    st.inWorld = false;
    st.object.reset();
    st.poseValid = false;
    st.own = ColliderState::Own::None;
}

void PhysicsWorldImpl::PlaceStandalone(ColliderState& st) {
    Collider& c = *st.collider;
    RemoveStandalone(st);
    st.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *st.object;
    o.setCollisionShape(st.active);
    o.setUserPointer(&st.ref);
    int group, mask;
    if (c.kind_ == Collider::Kind::Character) {
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(DISABLE_DEACTIVATION);
        group = kGroupCharacter;
        mask = kMaskPassive;
    } else if (c.IsTrigger()) {
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.forceActivationState(DISABLE_DEACTIVATION);
        group = kGroupTrigger;
        mask = btBroadphaseProxy::AllFilter;
    } else {
        // Scenery: kinematic so that when its transform moves it wakes what it touches.
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(ISLAND_SLEEPING);
        group = kGroupStatic;
        mask = kMaskPassive;
    }
    st.placedTag = c.gameObject().Tag();
    st.pose = StandalonePose(st);
    st.poseValid = true;
    o.setWorldTransform(ToBt(st.pose));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    MarkOwn(st);  // before Bullet pairs it up: the near callback reads the code
    o.setUserIndex2(OwnCode(st));
    world.addCollisionObject(&o, group, mask);
    st.inWorld = true;
    st.objectDirty = false;
}

void PhysicsWorldImpl::RemoveBodyFromWorld(BodyState& b) {
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsWorldImpl::RebuildBody(BodyState& b) {
    RemoveBodyFromWorld(b);
    btRigidBody& body = *b.body;
    Rigidbody& rb = *b.rb;
    b.compound.reset();
    for (ColliderState* st : b.members) st->placedTag = st->collider->gameObject().Tag();
    btCollisionShape* shape = &b.empty;
    if (b.members.size() == 1) {
        ColliderState& st = *b.members[0];
        st.rel = RelPose(b, st);
        if (st.rel == Pose{}) shape = st.active;
    }
    if (shape == &b.empty && !b.members.empty()) {
        b.compound =
            std::make_unique<btCompoundShape>(b.members.size() > 4, static_cast<int>(b.members.size()));
        for (ColliderState* st : b.members) {
            st->rel = RelPose(b, *st);
            b.compound->addChildShape(ToBt(st->rel), st->active);
        }
        shape = b.compound.get();
    }
    body.setCollisionShape(shape);

    int group, mask;
    if (rb.IsKinematic()) {
        body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                               ~btCollisionObject::CF_STATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
        group = kGroupKinematic;
        mask = kMaskPassive;
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                            btCollisionObject::CF_STATIC_OBJECT));
        const float mass = std::max(rb.Mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (shape != &b.empty) shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        if (rb.UseGravity()) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
        group = kGroupDynamic;
        mask = btBroadphaseProxy::AllFilter;
    }
    body.updateInertiaTensor();
    // Drag is a fraction lost per second in Bullet; ours is a rate.
    body.setDamping(1.0f - std::exp(-std::max(0.0f, rb.Drag())),
                    1.0f - std::exp(-std::max(0.0f, rb.AngularDrag())));
    const std::uint32_t k = rb.Constraints();
    body.setLinearFactor(btVector3(k & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                   k & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                   k & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(k & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                    k & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                    k & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
    if (rb.ContinuousCollision() && shape != &b.empty && !rb.IsKinematic()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const float smallest = std::min({half.x(), half.y(), half.z()});
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(smallest * 0.9f);
    } else {
        body.setCcdMotionThreshold(0);
    }

    b.pose = BodyPose(b);
    body.setWorldTransform(ToBt(b.pose));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    world.addRigidBody(&body, group, mask);
    b.inWorld = true;
    b.dirty = false;
}

void PhysicsWorldImpl::Sync() {
    if (membershipDirty) Resolve();

    for (auto& up : colliders) {
        ColliderState& st = *up;
        const WorldFrame frame = FrameOf(st.collider->transform());
        st.synced = StandalonePose(st, frame);
        const glm::vec3 scale = frame.s;
        if (st.shapeDirty || scale != st.builtScale || !st.active) {
            if (st.body) {
                RemoveBodyFromWorld(*st.body);
                st.body->dirty = true;
            }
            RemoveStandalone(st);
            BuildShape(st, scale);
        }
        // A new tag may let pairs through that contact tags turned down, or the other way round.
        if (filteredColliders > 0 && st.placedTag != st.collider->gameObject().Tag()) {
            st.placedTag = st.collider->gameObject().Tag();
            if (st.body)
                st.body->dirty = true;
            else
                st.objectDirty = true;
        }
        if (!st.body && (!st.object || st.objectDirty)) PlaceStandalone(st);
    }
    for (auto& b : bodies)
        if (b->dirty) RebuildBody(*b);

    for (auto& up : colliders) {
        ColliderState& st = *up;
        if (!st.inWorld) continue;
        const Pose& p = st.synced;
        const bool moved = !(p == st.pose);
        if (moved) {
            st.pose = p;
            st.object->setWorldTransform(ToBt(p));
            world.updateSingleAabb(st.object.get());
        }
        // Moving scenery stays awake while it moves so that it wakes what it runs into.
        if (st.object->getActivationState() != DISABLE_DEACTIVATION && moved != st.moving)
            st.object->forceActivationState(moved ? ACTIVE_TAG : ISLAND_SLEEPING);
        st.moving = moved;
    }
    for (auto& up : bodies) {
        BodyState& b = *up;
        if (!b.inWorld) continue;
        const Pose p = BodyPose(b);
        if (!(p == b.pose)) {
            b.pose = p;
            b.body->setWorldTransform(ToBt(p));
            if (!b.rb->IsKinematic()) {
                // Moved by hand: a teleport.
                b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
                b.body->activate(true);
            }
            world.updateSingleAabb(b.body.get());
        }
        bool rebuilt = false;
        for (size_t i = 0; i < b.members.size() && !rebuilt; ++i) {
            ColliderState& st = *b.members[i];
            const Pose rel = RelPose(b, st);
            if (rel == st.rel) continue;
            st.rel = rel;
            if (b.compound) {
                b.compound->updateChildTransform(static_cast<int>(i), ToBt(rel), true);
                world.updateSingleAabb(b.body.get());
            } else {
                RebuildBody(b);  // a single child left the body's origin
                rebuilt = true;
            }
        }
    }
}

void PhysicsWorldImpl::Refresh(ColliderState& st) {
    if (!st.inWorld) return;
    st.pose = StandalonePose(st);
    st.object->setWorldTransform(ToBt(st.pose));
    world.updateSingleAabb(st.object.get());
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorldImpl::Simulate(float dt) {
    const std::vector<PreStep> steps = preSteps;  // a pre-step may add or remove others
    for (const PreStep& s : steps) s.fn(dt);
    if (dt <= 0) return;
    accumulator += dt;
    int done = 0;
    // A hair of slack so that frames of exactly one step never miss one to rounding.
    const double slack = fixedStep * 1e-4;
    while (accumulator + slack >= fixedStep && done < maxSubSteps) {
        FixedStep();
        accumulator -= fixedStep;
        ++done;
    }
    // Capped: the backlog is dropped rather than carried into the next frames.
    if (accumulator + slack >= fixedStep || accumulator < 0) accumulator = 0;
}

void PhysicsWorldImpl::FixedStep() {
    Sync();
    for (auto& b : bodies)
        if (b->inWorld) b->velocityBefore = ToGlm(b->body->getLinearVelocity());
    world.stepSimulation(fixedStep, 0, fixedStep);
    WriteBack();
    ++stepCount;
    ScanContacts();
}

void PhysicsWorldImpl::WriteBack() {
    for (auto& up : bodies) {
        BodyState& b = *up;
        if (!b.inWorld || b.rb->IsKinematic() || !b.body->isActive()) continue;
        const btTransform& t = b.body->getWorldTransform();
        Transform& tr = b.rb->transform();
        tr.SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
        b.pose = BodyPose(b);  // as the transform now reads, so the next sync sees no teleport
    }
}

// ---------------------------------------------------------------------------------------------
// Contacts

Collider* PhysicsWorldImpl::ColliderOf(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    auto* ref = static_cast<ObjectRef*>(obj->getUserPointer());
    if (!ref) return nullptr;
    if (ref->collider) return ref->collider->collider;
    const btCollisionShape* shape = obj->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

bool PhysicsWorldImpl::Accepts(const Collider& c, std::uint32_t layerMask, QueryTriggers triggers) {
    if (triggers == QueryTriggers::Ignore && c.IsTrigger()) return false;
    const int layer = c.gameObject().Layer();
    return layer >= 0 && layer < 32 && (layerMask & (1u << layer)) != 0;
}

bool PhysicsWorldImpl::Ignores(const ColliderState& a, const ColliderState& b) const {
    const Transform& ta = a.collider->transform();
    const Transform& tb = b.collider->transform();
    if (ta.IsChildOf(tb) || tb.IsChildOf(ta)) return true;
    return a.attached && a.attached == b.attached;
}

namespace {
bool ObjectHearsStay(const GameObject& o) {
    for (auto& comp : o.Components())
        if (comp->ListensToTriggerStay()) return true;
    return false;
}
}  // namespace

bool PhysicsWorldImpl::HearsStay(ColliderState& s) const {
    // Asked for every trigger contact at every step; the components change far less often.
    if (s.hearsStayStamp == engine.ComponentStamp()) return s.hearsStay;
    s.hearsStay = s.collider && (ObjectHearsStay(s.collider->gameObject()) ||
                                 (s.attached && s.attached->rb && ObjectHearsStay(s.attached->rb->gameObject())));
    s.hearsStayStamp = engine.ComponentStamp();
    return s.hearsStay;
}

void PhysicsWorldImpl::SortByKey(std::vector<ContactEvent>& events) {
    std::sort(events.begin(), events.end(),
              [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; });
}

void PhysicsWorldImpl::ScanContacts() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        const int points = m.getNumContacts();
        if (points == 0) continue;
        // Without compounds every point names the same two colliders: one touching point will do.
        const bool single = !m.getBody0()->getCollisionShape()->isCompound() &&
                            !m.getBody1()->getCollisionShape()->isCompound();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m.getContactPoint(k);
            Collider* c0 = ColliderOf(m.getBody0(), pt.m_index0);
            Collider* c1 = ColliderOf(m.getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->state_ || !c1->state_) continue;
            if (!c0->Started() || !c1->Started()) continue;
            if (!c0->state_->body && !c1->state_->body && OwnsPair(*c0->state_, *c1->state_)) continue;  // ours
            // Two colliders standing alone already passed the same test in the broadphase.
            if (filteredColliders > 0 && (!single || c0->state_->body || c1->state_->body) &&
                (!c0->AcceptsContactWith(c1->gameObject()) || !c1->AcceptsContactWith(c0->gameObject())))
                continue;
            const bool trigger = c0->IsTrigger() || c1->IsTrigger();
            if (pt.getDistance() > (trigger ? 0.0f : kTouchGap)) continue;
            if (!trigger) {
                auto dynamic = [](const ColliderState& s) { return s.body && !s.body->rb->IsKinematic(); };
                if (!dynamic(*c0->state_) && !dynamic(*c1->state_)) continue;
            }
            Touch(*c0->state_, *c1->state_, trigger, m);
            if (single) break;
        }
    }

    // Enters and stays in key order, then exits; a handler may end other contacts meanwhile.
    std::vector<ContactEvent> entered, stayed, exited;
    ScanTriggerPairs(entered, stayed, exited);
    for (size_t i = contacts.Size(); i-- > 0;) {
        Contact& c = contacts.At(i);
        if (c.seenStep != stepCount) {
            if (!c.ignored) exited.push_back(MakeEvent(c, 2));
            contacts.EraseAt(i);  // the last record moves here, and has been looked at already
            continue;
        }
        if (!c.ignored) {
            if (c.fresh)
                entered.push_back(MakeEvent(c, 0));
            else if (c.trigger && (HearsStay(*c.a) || HearsStay(*c.b)))
                stayed.push_back(MakeEvent(c, 1));
        }
        c.fresh = false;
    }
    for (auto* list : {&entered, &stayed, &exited}) {
        SortByKey(*list);
        for (const ContactEvent& e : *list) Deliver(e);
    }
}

void PhysicsWorldImpl::Touch(ColliderState& a, ColliderState& b, bool trigger,
                             const btPersistentManifold& m) {
    ColliderState* lo = a.seq < b.seq ? &a : &b;
    ColliderState* hi = a.seq < b.seq ? &b : &a;
    const ContactKey key{lo->seq, hi->seq};
    if (Contact* known = contacts.Find(key)) {
        known->seenStep = stepCount;
        return;
    }
    Contact c;
    c.a = lo;
    c.b = hi;
    c.trigger = trigger;
    c.ignored = Ignores(*lo, *hi);
    c.seenStep = stepCount;
    if (!trigger && !c.ignored) {
        auto velocity = [](const ColliderState& s) {
            return s.body ? s.body->velocityBefore : glm::vec3(0.0f);
        };
        c.forA.collider = hi->collider;
        c.forA.rigidbody = hi->attached ? hi->attached->rb : nullptr;
        c.forA.relativeVelocity = velocity(*lo) - velocity(*hi);
        c.forB.collider = lo->collider;
        c.forB.rigidbody = lo->attached ? lo->attached->rb : nullptr;
        c.forB.relativeVelocity = -c.forA.relativeVelocity;
        // Body 0 of the manifold may be either side.
        const bool loIsBody0 =
            ColliderOf(m.getBody0(), m.getNumContacts() ? m.getContactPoint(0).m_index0 : -1) == lo->collider;
        for (int k = 0; k < m.getNumContacts(); ++k) {
            const btManifoldPoint& pt = m.getContactPoint(k);
            const glm::vec3 normalOnB = ToGlm(pt.m_normalWorldOnB);  // from body 1 towards body 0
            const glm::vec3 p = ToGlm(pt.getPositionWorldOnB());
            const glm::vec3 towardsLo = loIsBody0 ? normalOnB : -normalOnB;
            c.forA.contacts.push_back({p, towardsLo, pt.getDistance()});
            c.forB.contacts.push_back({p, -towardsLo, pt.getDistance()});
        }
    }
    contacts.Add(key, std::move(c));
}

namespace {

// The enabled components that hear about contacts of `c`: its object's, then its body's object's.
std::vector<WeakRef<Component>> Receivers(const Collider& c, Rigidbody* attached) {
    std::vector<WeakRef<Component>> out;
    auto add = [&out](const GameObject& o) {
        for (auto& comp : o.Components()) out.emplace_back(comp.get());
    };
    add(c.gameObject());
    if (attached && &attached->gameObject() != &c.gameObject()) add(attached->gameObject());
    return out;
}

bool Hears(Component* comp) {
    return comp && !comp->Destroying() && comp->Started() && comp->IsActiveAndEnabled();
}

}  // namespace

ContactEvent PhysicsWorldImpl::MakeEvent(const Contact& ct, int kind) const {
    ContactEvent e;
    e.kind = kind;
    e.key = {ct.a->seq, ct.b->seq};
    e.trigger = ct.trigger;
    e.a = ct.a->collider;
    e.b = ct.b->collider;
    e.rbA = ct.a->attached ? ct.a->attached->rb : nullptr;
    e.rbB = ct.b->attached ? ct.b->attached->rb : nullptr;
    if (!ct.trigger) {
        e.forA = ct.forA;
        e.forB = ct.forB;
        e.forA.rigidbody = e.rbB.Get();
        e.forB.rigidbody = e.rbA.Get();
        if (kind == 2) {
            e.forA.contacts.clear();
            e.forB.contacts.clear();
            e.forA.relativeVelocity = e.forB.relativeVelocity = glm::vec3(0.0f);
        }
    }
    return e;
}

void PhysicsWorldImpl::Deliver(const ContactEvent& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    const auto toA = Receivers(*a, e.rbA.Get());
    const auto toB = Receivers(*b, e.rbB.Get());
    // Enters and stays only while the contact lasts; a handler may have ended it.
    auto live = [&] { return e.kind == 2 || Live(e.key); };
    auto sendTrigger = [&e](Component& comp, Collider& other) {
        if (e.kind == 0)
            PhysicsWorld::SendTriggerEnter(comp, other);
        else if (e.kind == 1)
            PhysicsWorld::SendTriggerStay(comp, other);
        else
            PhysicsWorld::SendTriggerExit(comp, other);
    };
    auto sendCollision = [&e](Component& comp, Collision c) {
        if (e.kind == 0)
            PhysicsWorld::SendCollisionEnter(comp, c);
        else
            PhysicsWorld::SendCollisionExit(comp, c);
    };
    for (auto& r : toA)
        if (live() && Hears(r.Get()) && e.b.Get()) {
            if (e.trigger)
                sendTrigger(*r.Get(), *b);
            else
                sendCollision(*r.Get(), e.forA);
        }
    for (auto& r : toB)
        if (live() && Hears(r.Get()) && e.a.Get()) {
            if (e.trigger)
                sendTrigger(*r.Get(), *a);
            else
                sendCollision(*r.Get(), e.forB);
        }
}

}  // namespace purr::platform
