// A headless engine with a yard to walk on: a 6 × 6 floor (top at y = 0) under a holder that
// carries the walkable surface, and helpers for obstacles and agents.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

namespace purr::testing {

using namespace purr::platform;

constexpr float kFrame = 1.0f / 60.0f;

class NavTest : public ::testing::Test {
  protected:
    ManualClock clock;
    Engine engine{clock};
    GameObject& yard = engine.CreateGameObject("Yard");
    NavSurface& surface = yard.AddComponent<NavSurface>();
    NavWorld& nav = engine.Service<NavWorld>();

    void SetUp() override { Obstacle("Floor", {0, -0.05f, 0}, {6, 0.1f, 6}); }

    GameObject& Obstacle(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                         Transform* parent = nullptr) {
        GameObject& o = engine.CreateGameObject(name, parent ? parent : &yard.transform());
        o.transform().SetPosition(center);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }

    NavAgent& Agent(const std::string& name, const glm::vec3& at, float speed = 1.0f) {
        GameObject& o = engine.CreateGameObject(name);
        o.transform().SetPosition(at);
        auto& a = o.AddComponent<NavAgent>();
        a.SetSpeed(speed);
        a.SetAngularSpeed(360);
        return a;
    }

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.Step(kFrame);
    }

    // Steps until the agent has arrived (no path, none pending), up to `limit` seconds; the time taken.
    float RunUntilArrived(NavAgent& a, float limit) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            engine.Step(kFrame);
            if (!a.PathPending() && !a.HasPath()) return (i + 1) * kFrame;
        }
        return limit;
    }

    static float Flat(const glm::vec3& a, const glm::vec3& b) {
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }
};

}  // namespace purr::testing
