/*
 * Fills the sky on start and then adds clouds at intervals, all at the one speed drawn in Start.
 * Clouds fly towards positive x and are removed past the mirrored x of the generator, so it has to
 * stand on the negative side.
 */
#include "play/CloudGenerator.h"

#include <glm/gtc/quaternion.hpp>

#include "play/CloudCtrl.h"

namespace purr {

void CloudGenerator::Start() {
    auto& rand = engine().Rand();
    speed = rand.Range(0.5f, 1.0f);
    const float x = transform().Position().x;
    // Spreads the first clouds over the whole crossing, from one edge to the other.
    for (int i = 0; i < kFirstClouds; ++i) Generate(rand.Range(-x, x));
}

void CloudGenerator::Update() {
    elapsedTime += engine().Time().deltaTime;
    if (elapsedTime > interval) {
        Generate(transform().Position().x);
        elapsedTime = 0.0f;
    }
}

platform::GameObject* CloudGenerator::Generate(float x) {
    if (clouds.empty()) return nullptr;
    auto& rand = engine().Rand();
    const auto& cloud = clouds[static_cast<size_t>(rand.Index(static_cast<int>(clouds.size())))];
    if (!cloud) return nullptr;
    const glm::vec3 at = transform().Position();
    const glm::vec3 band = transform().LossyScale() * 0.5f;
    // Half the scale to each side: a y scale of 4 puts clouds up to 2 above or below the
    // generator.
    const glm::vec3 position{x, at.y + rand.Range(-band.y, band.y), at.z + rand.Range(-band.z, band.z)};
    const glm::quat facing = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    platform::GameObject& o = engine().Instantiate(*cloud, position, facing);
    o.transform().SetLocalScale(glm::vec3(rand.Range(0.8f, 1.2f)));
    o.transform().SetParent(&transform(), true);
    if (auto* ctrl = o.GetComponent<CloudCtrl>()) {
        ctrl->speed = speed;
        // A generator at x -12 has its clouds removed once they pass 12.
        ctrl->destroyPosX = -at.x;
    }
    return &o;
}

}  // namespace purr
