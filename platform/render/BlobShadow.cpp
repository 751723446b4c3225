/*
 * Keeps an enabled blob listed in its engine's RenderWorld and works out its darkness from its
 * height over the floor.
 */
#include "platform/render/BlobShadow.h"

#include <algorithm>

#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

float BlobShadow::CurrentOpacity() const {
    const float height = transform().Position().y - groundHeight;
    // A zero or negative fadeHeight means no fading, and returning here keeps it out of the
    // division below.
    if (fadeHeight <= 0) return opacity;
    // With the defaults, a height of 0.25 gives 0.35 * 0.75 = 0.2625; below the floor the clamp
    // holds it at full opacity.
    return opacity * std::clamp(1.0f - height / fadeHeight, 0.0f, 1.0f);
}

void BlobShadow::OnEnable() { RenderWorld::Add(RenderWorld::Of(engine()).blobs, this); }

void BlobShadow::OnDisable() {
    if (auto* world = RenderWorld::Find(engine())) RenderWorld::Remove(world->blobs, this);
}

}  // namespace purr::platform
