// A headless engine with a physics world, small builders for scenery and bodies, and a component
// that writes down every contact it hears of.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"

namespace purr::testing {

using namespace purr::platform;

constexpr float kFrame = 1.0f / 60.0f;

// "trigger-enter Waypoint", "collision-exit Floor", "hit Wall": the event and the other object's name.
class ContactLog : public Component {
  public:
    std::vector<std::string> lines;
    std::vector<ControllerHit> hits;
    std::vector<Collision> collisions;

    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    int CountPrefix(const std::string& prefix) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

  protected:
    void OnTriggerEnter(Collider& o) override { lines.push_back("trigger-enter " + o.gameObject().Name()); }
    void OnTriggerStay(Collider& o) override { lines.push_back("trigger-stay " + o.gameObject().Name()); }
    bool ListensToTriggerStay() const override { return true; }
    void OnTriggerExit(Collider& o) override { lines.push_back("trigger-exit " + o.gameObject().Name()); }
    void OnCollisionEnter(Collision& c) override {
        lines.push_back("collision-enter " + c.gameObject().Name());
        collisions.push_back(c);
    }
    void OnCollisionExit(Collision& c) override {
        lines.push_back("collision-exit " + c.gameObject().Name());
    }
    void OnControllerColliderHit(ControllerHit& h) override {
        lines.push_back("hit " + h.gameObject().Name());
        hits.push_back(h);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    ManualClock clock;
    Engine engine{clock};
    PhysicsWorld& world = engine.Service<PhysicsWorld>();

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }

    GameObject& Box(const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                    bool trigger = false) {
        GameObject& o = engine.CreateGameObject(name);
        o.transform().SetPosition(pos);
        auto& c = o.AddComponent<BoxCollider>();
        c.SetSize(size);
        c.SetTrigger(trigger);
        return o;
    }

    // A floor whose top is at y = 0: a box slab, or a single-sided triangle mesh.
    GameObject& Floor(bool mesh = false, float half = 3.0f) {
        if (!mesh) return Box("Floor", {0, -0.05f, 0}, {2 * half, 0.1f, 2 * half});
        auto tris = std::make_shared<TriangleMesh>();
        tris->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
        tris->indices = {0, 2, 1, 0, 3, 2};  // facing up
        GameObject& o = engine.CreateGameObject("Floor");
        o.AddComponent<MeshCollider>().SetMesh(tris);
        return o;
    }

    // A trigger sphere on an object of its own (a sight, a head, a waypoint), under `parent` if given.
    GameObject& TriggerSphere(const std::string& name, float radius, Transform* parent = nullptr) {
        GameObject& o = engine.CreateGameObject(name, parent);
        auto& c = o.AddComponent<SphereCollider>();
        c.SetRadius(radius);
        c.SetTrigger(true);
        return o;
    }

    GameObject& Ball(const std::string& name, const glm::vec3& pos, float radius = 0.1f, float mass = 1.0f) {
        GameObject& o = engine.CreateGameObject(name);
        o.transform().SetPosition(pos);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        o.AddComponent<Rigidbody>().SetMass(mass);
        return o;
    }
};

}  // namespace purr::testing
