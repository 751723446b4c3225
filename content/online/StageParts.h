// content/online — the few helpers every stage template is put together with: painted parts,
// parts in a colour of their own (that game code recolours), solid boxes and trigger zones.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace purr::online_stage {

using models::Hex;

inline platform::GameObject& Empty(platform::GameObject& parent, const std::string& name, const glm::vec3& at,
                                   const glm::vec3& euler = glm::vec3(0.0f)) {
    platform::GameObject& o = parent.engine().CreateGameObject(name, &parent.transform());
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalEulerAngles(euler);
    return o;
}

// A part in vertex colours under the shared painted material.
inline platform::MeshRenderer& Paint(platform::GameObject& parent, const std::string& name, platform::Mesh mesh,
                                     const glm::vec3& at, const glm::vec3& euler = glm::vec3(0.0f),
                                     const glm::vec3& scale = glm::vec3(1.0f), bool shadows = true) {
    platform::GameObject& o = Empty(parent, name, at, euler);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<platform::MeshRenderer>(models::Share(std::move(mesh)), models::PaintedMaterial());
    r.castShadows = shadows;
    return r;
}

// A part with a material of its own in `color` (the mesh should be white).
inline platform::MeshRenderer& Own(platform::GameObject& parent, const std::string& name, platform::Mesh mesh,
                                   const platform::Color& color, const glm::vec3& at,
                                   const glm::vec3& euler = glm::vec3(0.0f),
                                   platform::BlendMode blend = platform::BlendMode::Opaque) {
    platform::GameObject& o = Empty(parent, name, at, euler);
    auto mat = std::make_shared<platform::Material>(color, blend);
    mat->gloss = 0.3f;
    return o.AddComponent<platform::MeshRenderer>(models::Share(std::move(mesh)), mat);
}

inline platform::Color ColorOf(const char* hex) {
    const glm::vec4 c = Hex(hex);
    return platform::Color{c.r, c.g, c.b, c.a};
}

// Something to stand on or bump into: a box, on an object of its own.
inline platform::BoxCollider& Solid(platform::GameObject& parent, const std::string& name, const glm::vec3& size,
                                    const glm::vec3& centre, const glm::vec3& euler = glm::vec3(0.0f)) {
    platform::GameObject& o = Empty(parent, name, centre, euler);
    auto& box = o.AddComponent<platform::BoxCollider>();
    box.SetSize(size);
    return box;
}

inline platform::BoxCollider& Zone(platform::GameObject& parent, const std::string& name, const glm::vec3& size,
                                   const glm::vec3& centre, const std::string& tag = "Untagged") {
    platform::BoxCollider& box = Solid(parent, name, size, centre);
    box.SetTrigger(true);
    box.gameObject().SetTag(tag);
    return box;
}

}  // namespace purr::online_stage
