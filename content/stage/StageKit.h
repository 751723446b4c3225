// content/stage — small helpers for building the stage out of painted primitives.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace purr::stage {

// A painted mesh as a child of `parent`.
inline platform::MeshRenderer& AddMesh(platform::GameObject& parent, const std::string& name,
                                       platform::Mesh mesh, const glm::vec3& at,
                                       const glm::vec3& euler = glm::vec3(0.0f), bool castShadows = true) {
    // Parented at creation, so the position and angles below are read in the parent's space. The
    // scale is left alone; a caller that needs one reaches the object through the returned
    // renderer, as the clouds do.
    platform::GameObject& o = parent.engine().CreateGameObject(name, &parent.transform());
    auto& r =
        o.AddComponent<platform::MeshRenderer>(models::Share(std::move(mesh)), models::PaintedMaterial());
    r.castShadows = castShadows;
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalEulerAngles(euler);
    return r;
}

// A pivot with no mesh of its own: children added to it move, turn and scale together. The present
// uses two, so that its box and star can be animated apart, and the work spot hangs its coin from
// one.
inline platform::GameObject& AddEmpty(platform::GameObject& parent, const std::string& name,
                                      const glm::vec3& at, const glm::vec3& euler = glm::vec3(0.0f),
                                      const glm::vec3& scale = glm::vec3(1.0f)) {
    platform::GameObject& o = parent.engine().CreateGameObject(name, &parent.transform());
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalEulerAngles(euler);
    o.transform().SetLocalScale(scale);
    return o;
}

}  // namespace purr::stage
