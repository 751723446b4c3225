// A bare engine with the pet assets registered, and what the pet tests measure on a built body.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string_view>

#include "content/pets/PetBodies.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Clock.h"

namespace purr::testing {

class PetFixture : public ::testing::Test {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    PetFixture() { RegisterPetContent(); }

    platform::GameObject& Spawn(int shape) { return engine.Instantiate(*PetBodyTemplates()[static_cast<size_t>(shape)]); }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) engine.Step(kStep);
    }

    static platform::Transform* Find(platform::Transform& root, std::string_view name) {
        for (platform::Transform* c : root.Children()) {
            if (c->Owner().Name() == name) return c;
            if (platform::Transform* t = Find(*c, name)) return t;
        }
        return nullptr;
    }

    // The box round every drawn vertex of the object's tree, in world space (active parts only).
    static platform::Bounds DrawnBounds(platform::GameObject& root) {
        platform::Bounds b;
        for (auto* r : root.GetComponentsInChildren<platform::MeshRenderer>()) {
            if (!r->mesh) continue;
            const glm::mat4 m = r->transform().LocalToWorld();
            for (const auto& v : r->mesh->vertices) b.Encapsulate(glm::vec3(m * glm::vec4(v.position, 1.0f)));
        }
        return b;
    }

    platform::ManualClock clock;
    platform::Engine engine{clock, 7};
};

}  // namespace purr::testing
