#include "platform/render/LodGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace purr::platform {

const std::vector<MeshRef>& LodGroup::Set::Level(int level) {
    const auto k = static_cast<std::size_t>(std::clamp(level, 0, kLevels - 1));
    if (!made_[k]) {
        meshes_[k] = make_ ? make_(static_cast<int>(k)) : std::vector<MeshRef>{};
        made_[k] = true;
    }
    return meshes_[k];
}

int LodGroup::Choose(float share, int current, const Thresholds& t) {
    int level = std::clamp(current, 0, kLevels - 1);
    // Coarser while the share is below this level's threshold, finer while it is well above the
    // threshold of the level before; one of the two at most applies.
    while (level < kLevels - 1 && share < t.coarser[static_cast<std::size_t>(level)]) ++level;
    while (level > 0 && share > t.coarser[static_cast<std::size_t>(level - 1)] * (1.0f + t.hysteresis))
        --level;
    return level;
}

float LodGroup::ScreenShare() const {
    RenderWorld* world = RenderWorld::Find(engine());
    if (!world) return -1.0f;
    const glm::mat4 m = transform().LocalToWorld();
    const glm::vec3 at = glm::vec3(m * glm::vec4(centre, 1.0f));
    const float scale =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    const float r = radius * scale;
    float best = -1.0f;
    for (const Camera* c : world->cameras) {
        if (!c->IsActiveAndEnabled()) continue;
        const float tanHalf = std::tan(glm::radians(std::clamp(c->fieldOfView, 1.0f, 179.0f)) * 0.5f);
        const float d = glm::length(at - c->EyePosition());
        // Inside the sphere the object fills the view.
        const float share = d <= r ? 1e6f : r / (d * tanHalf) * c->rect.w * c->detailBias;
        best = std::max(best, std::isfinite(share) ? share : 0.0f);
    }
    return best;
}

void LodGroup::Show(int level) {
    level = std::clamp(level, 0, kLevels - 1);
    if (set) {
        const std::vector<MeshRef>& meshes = set->Level(level);
        const std::size_t n = std::min(meshes.size(), renderers.size());
        for (std::size_t i = 0; i < n; ++i)
            if (MeshRenderer* r = renderers[i].Get(); r && meshes[i]) r->mesh = meshes[i];
    }
    level_ = level;
}

void LodGroup::Refresh() {
    if (set && !shadowSet_) {
        // Far coarser than the map's texels could show at the stage's shadow distance.
        const std::vector<MeshRef>& shadow = set->Level(shadowLevel);
        for (std::size_t i = 0; i < std::min(shadow.size(), renderers.size()); ++i)
            if (MeshRenderer* r = renderers[i].Get()) r->shadowMesh = shadow[i];
        shadowSet_ = true;
    }
    const float share = ScreenShare();
    if (share < 0.0f) return;  // nobody looks: keep what is shown
    const int level = Choose(share, level_, thresholds);
    if (level != level_) Show(level);
}

void LodGroup::Start() {
    Refresh();
}

void LodGroup::LateUpdate() {
    Refresh();
}

}  // namespace purr::platform
