// BM_PhysicsStepCrowdOfSights: one step of the physics a crowd of pets makes while it begs
// around the player: each pet a body box, a 1 m sight that watches heads and a head sphere, all
// moved by their transforms as the pets shuffle and turn; waypoints over the yard and a ball on
// the ground. Counter: sight_pairs, the heads in sight at the end.
//
// One physics step of 100 dynamic bodies (half balls, half boxes) falling onto a triangle-mesh
// floor and settling, through our world (transform sync, write-back, contact events), beside the
// same scene stepped straight on Bullet. Every 180 steps (3 s) the bodies are dropped again, so
// the figures average falling, landing and resting.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Component.h"

using namespace purr::platform;

namespace {

constexpr int kBodies = 100;
constexpr int kStepsPerDrop = 180;
constexpr float kStep = 1.0f / 60.0f;

// A 6 × 6 floor of 12 × 12 quads, top at y = 0.
TriangleMesh FloorMesh() {
    TriangleMesh m;
    constexpr int n = 12;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) m.vertices.push_back({-3.0f + 6.0f * i / n, 0.0f, -3.0f + 6.0f * j / n});
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const std::uint32_t a = i * (n + 1) + j, b = a + 1, c = a + (n + 1), d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});  // facing up
        }
    return m;
}

// Body k starts on a 10 × 10 grid, staggered in height so that they land over a second.
glm::vec3 DropPoint(int k) {
    return {-1.35f + 0.3f * (k % 10), 0.3f + 0.05f * (k % 7) + 0.1f * (k / 10), -1.35f + 0.3f * (k / 10)};
}
bool IsBall(int k) {
    return k % 2 == 0;
}

void BM_PhysicsStep100BodiesOnMeshFloor(benchmark::State& state) {
    ManualClock clock;
    Engine engine(clock, 1);
    PhysicsWorld& world = engine.Service<PhysicsWorld>();
    GameObject& floor = engine.CreateGameObject("Floor");
    floor.AddComponent<MeshCollider>().SetMesh(std::make_shared<TriangleMesh>(FloorMesh()));
    std::vector<Rigidbody*> bodies;
    for (int k = 0; k < kBodies; ++k) {
        GameObject& o = engine.CreateGameObject("Body");
        if (IsBall(k))
            o.AddComponent<SphereCollider>().SetRadius(0.1f);
        else
            o.AddComponent<BoxCollider>().SetSize(glm::vec3(0.2f));
        bodies.push_back(&o.AddComponent<Rigidbody>());
    }
    engine.Step(kStep);  // everyone started, so contacts are reported
    int step = 0;
    for (auto _ : state) {
        if (step++ % kStepsPerDrop == 0) {
            state.PauseTiming();
            for (int k = 0; k < kBodies; ++k) {
                bodies[k]->transform().SetPositionAndRotation(DropPoint(k), glm::quat(1, 0, 0, 0));
                bodies[k]->SetVelocity(glm::vec3(0.0f));
                bodies[k]->SetAngularVelocity(glm::vec3(0.0f));
            }
            state.ResumeTiming();
        }
        world.Simulate(kStep);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep100BodiesOnMeshFloor)->Unit(benchmark::kMicrosecond);

// The reference: the same shapes, margins, sleeping and swept collision, straight on Bullet.
void BM_PhysicsStep100BodiesOnMeshFloor_BulletReference(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));

    TriangleMesh mesh = FloorMesh();
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(mesh.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.vertices.data());
    part.m_vertexStride = sizeof(glm::vec3);
    btTriangleIndexVertexArray array;
    array.addIndexedMesh(part, PHY_INTEGER);
    btBvhTriangleMeshShape floorShape(&array, true);
    btCollisionObject floor;
    floor.setCollisionShape(&floorShape);
    world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);

    btSphereShape ball(0.1f);
    btBoxShape box(btVector3(0.1f, 0.1f, 0.1f));
    box.setMargin(0.01f);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int k = 0; k < kBodies; ++k) {
        btCollisionShape* shape = IsBall(k) ? static_cast<btCollisionShape*>(&ball) : &box;
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setDamping(0, 1.0f - std::exp(-0.05f));
        body->setCcdMotionThreshold(0.1f);
        body->setCcdSweptSphereRadius(0.09f);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }
    int step = 0;
    for (auto _ : state) {
        if (step++ % kStepsPerDrop == 0) {
            state.PauseTiming();
            for (int k = 0; k < kBodies; ++k) {
                const glm::vec3 p = DropPoint(k);
                btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
                bodies[k]->setWorldTransform(t);
                bodies[k]->setInterpolationWorldTransform(t);
                bodies[k]->setLinearVelocity(btVector3(0, 0, 0));
                bodies[k]->setAngularVelocity(btVector3(0, 0, 0));
                bodies[k]->activate(true);
            }
            state.ResumeTiming();
        }
        world.stepSimulation(kStep, 0, kStep);
    }
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep100BodiesOnMeshFloor_BulletReference)->Unit(benchmark::kMicrosecond);

// Keeps count of what a sight sees, as a pet's sight does.
class SightCount : public Component {
  public:
    int inView = 0;

  protected:
    void OnTriggerEnter(Collider&) override { ++inView; }
    void OnTriggerExit(Collider&) override { --inView; }
};

void BM_PhysicsStepCrowdOfSights(benchmark::State& state) {
    const int pets = static_cast<int>(state.range(0));
    ManualClock clock;
    Engine engine(clock, 1);
    PhysicsWorld& world = engine.Service<PhysicsWorld>();
    GameObject& ground = engine.CreateGameObject("Ground");
    ground.transform().SetPosition({0, -0.1f, 0});
    ground.AddComponent<BoxCollider>().SetSize({5.9f, 0.2f, 5.9f});
    for (int k = 0; k < 64; ++k) {  // the yard's waypoints, on an 8 x 8 grid
        GameObject& wp = engine.CreateGameObject("Waypoint");
        wp.SetTag("Waypoint");
        wp.transform().SetPosition({-2.5f + 5.0f * (k % 8) / 7, 0.1f, -2.5f + 5.0f * (k / 8) / 7});
        auto& s = wp.AddComponent<SphereCollider>();
        s.SetRadius(0.15f);
        s.SetTrigger(true);
    }
    GameObject& ball = engine.CreateGameObject("Ball");
    ball.SetTag("Ball");
    ball.transform().SetPosition({0.3f, 0.1f, 0.2f});
    ball.AddComponent<SphereCollider>().SetRadius(0.1f);
    ball.AddComponent<Rigidbody>();
    std::vector<GameObject*> holders;
    std::vector<SightCount*> sights;
    // A tagged trigger sphere on a child of the pet's holder.
    auto triggerChild = [&engine](GameObject& holder, const char* name, const char* tag, glm::vec3 at,
                                  float radius) -> SphereCollider& {
        GameObject& o = engine.CreateGameObject(name, &holder.transform());
        o.SetTag(tag);
        o.transform().SetLocalPosition(at);
        auto& s = o.AddComponent<SphereCollider>();
        s.SetRadius(radius);
        s.SetTrigger(true);
        return s;
    };
    for (int k = 0; k < pets; ++k) {
        GameObject& h = engine.CreateGameObject("CatHolder");
        h.SetTag("Cat");
        auto& box = h.AddComponent<BoxCollider>();
        box.SetSize({0.18f, 0.2f, 0.34f});
        box.SetCenter({0, 0.1f, 0});
        SphereCollider& sight = triggerChild(h, "CatVision", "CatVision", {0, 0.3f, 0.7f}, 1.0f);
        sight.SetContactTags({"Head", "Drone", "Roomba", "Ball"});
        sights.push_back(&sight.gameObject().AddComponent<SightCount>());
        triggerChild(h, "HeadCol", "Head", {0, 0.2f, 0.15f}, 0.08f);
        holders.push_back(&h);
    }
    // Pet k stands on a disc around the player, facing in, and sways and turns a little.
    auto place = [&](int step) {
        for (int k = 0; k < pets; ++k) {
            const float ring = 0.4f + 0.11f * static_cast<float>(k % 12);
            const float angle = 2.399f * static_cast<float>(k) + 0.002f * static_cast<float>(step);
            const float sway = 0.03f * std::sin(0.05f * static_cast<float>(step + 17 * k));
            const glm::vec3 at{(ring + sway) * std::cos(angle), 0, (ring + sway) * std::sin(angle)};
            const float yaw = std::atan2(-at.x, -at.z) + 0.3f * std::sin(0.03f * static_cast<float>(step + 5 * k));
            holders[k]->transform().SetPositionAndRotation(at, glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
        }
    };
    int step = 0;
    place(step);
    engine.Step(kStep);  // everyone started, so contacts are reported
    for (auto _ : state) {
        place(++step);
        world.Simulate(kStep);
    }
    int inView = 0;
    for (const SightCount* s : sights) inView += s->inView;
    state.counters["sight_pairs"] = inView;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepCrowdOfSights)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
