/*
 * Keeps an enabled renderer listed in its engine's render world and works out its mesh's box in
 * world space.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) return {};
    return mesh->GetBounds().Transformed(transform().LocalToWorld());
}

void MeshRenderer::OnEnable() { RenderWorld::Add(RenderWorld::Of(engine()).renderers, this); }

// The render world may be gone or not made yet, and then there is no list to leave.
void MeshRenderer::OnDisable() {
    if (auto* world = RenderWorld::Find(engine())) RenderWorld::Remove(world->renderers, this);
}

}  // namespace purr::platform
