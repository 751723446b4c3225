// platform/render — draws a mesh with a material at its object's place.
#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace purr::platform {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshRef mesh, MaterialRef material) : mesh(std::move(mesh)), material(std::move(material)) {}

    MeshRef mesh;
    MeshRef shadowMesh;  // drawn into the shadow map instead of `mesh` when set (a coarser copy)
    MaterialRef material;
    bool castShadows = true;
    bool receiveShadows = true;
    bool shadowsOnly = false;  // unseen, but still casts its shadow (a body gone invisible)

    // The mesh's box in world space; empty without a mesh.
    Bounds WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace purr::platform
