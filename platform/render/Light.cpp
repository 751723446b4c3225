/*
 * Lists enabled lights in the engine's RenderWorld and takes as the sun the first one there that
 * is active.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

Light* Light::Sun(Engine& engine) {
    // Find can give null, and then, as with no active light, there is no sun: callers must check.
    if (RenderWorld* world = RenderWorld::Find(engine))
        for (Light* l : world->lights)
            if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

void Light::OnEnable() { RenderWorld::Add(RenderWorld::Of(engine()).lights, this); }

void Light::OnDisable() {
    if (auto* world = RenderWorld::Find(engine())) RenderWorld::Remove(world->lights, this);
}

}  // namespace purr::platform
