/*
 * Finds the world point a widget is pinned to and projects it to the screen through the chosen
 * camera, or the main one.
 */
#include "platform/ui/WorldAnchor.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

glm::vec3 WorldAnchor::WorldPosition() const {
    if (GameObject* t = target.Get()) return t->transform().Position() + worldOffset;
    return worldPoint + worldOffset;
}

bool WorldAnchor::ScreenPoint(glm::vec2 screenSize, glm::vec2& point) const {
    Camera* cam = camera.Get();
    if (!cam) cam = Camera::Main(engine());
    if (!cam) return false;
    const glm::vec3 p = cam->WorldToScreenPoint(WorldPosition(), screenSize);
    // Written as a negated test so that a NaN depth fails too; point is left untouched on failure.
    if (!(p.z > cam->nearClipPlane) || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    point = glm::vec2(p);
    return true;
}

}  // namespace purr::platform
