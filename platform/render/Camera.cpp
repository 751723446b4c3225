/*
 * Maps world points to screen pixels and back from the camera's pose, field of view and pixel
 * rectangle. The overloads that take a screen size do the work; the shorter ones ask Input for the
 * size first. These methods don't go through ViewMatrix or ProjectionMatrix, so a change to the
 * eye, the axes or the field of view's clamp has to be made in both. Enabled cameras sit in the
 * RenderWorld's list, where Main looks for the one that scripted taps are aimed through.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

namespace {
// The clamp keeps the half angle between 0.5 and 89.5 degrees, so the tangent stays positive and
// finite for the divisions by it.
float TanHalfFov(float fovDegrees) { return std::tan(glm::radians(std::clamp(fovDegrees, 1.0f, 179.0f)) * 0.5f); }
}  // namespace

glm::vec2 ScreenSize(Engine& engine) { return Input::Of(engine).ScreenSize(); }

glm::vec4 Camera::PixelRect(glm::vec2 screen) const {
    // At least one pixel each way, so that a rect of no width or height can't make the aspect or
    // the point methods divide by zero.
    return {rect.x * screen.x, rect.y * screen.y, std::max(1.0f, rect.z * screen.x), std::max(1.0f, rect.w * screen.y)};
}

glm::vec3 Camera::EyePosition() const { return transform().Position() + transform().Rotation() * viewOffset; }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreenPoint(world, ScreenSize(engine()));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const {
    const glm::vec3 local = glm::inverse(transform().Rotation()) * (world - EyePosition());
    const glm::vec4 px = PixelRect(screen);
    const float tanHalf = TanHalfFov(fieldOfView);
    const float aspect = px.z / px.w;
    // Keep the sign of z so that points behind the camera land mirrored, as the projection does.
    const float z = std::abs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
    // With a 90 degree view on a full 1280 x 720 screen, tanHalf is 1: a point 1 up and 2 ahead
    // gets ndcY 0.5 and lands at y = (0.5 - 0.25) * 720 = 180, x = 640.
    const float ndcX = local.x / (z * tanHalf * aspect);
    const float ndcY = local.y / (z * tanHalf);
    return {px.x + (ndcX * 0.5f + 0.5f) * px.z, px.y + (0.5f - ndcY * 0.5f) * px.w, local.z};
}

Ray Camera::ScreenPointToRay(glm::vec2 point) const { return ScreenPointToRay(point, ScreenSize(engine())); }

Ray Camera::ScreenPointToRay(glm::vec2 point, glm::vec2 screen) const {
    const glm::vec4 px = PixelRect(screen);
    const float tanHalf = TanHalfFov(fieldOfView);
    const float aspect = px.z / px.w;
    const float ndcX = (point.x - px.x) / px.z * 2.0f - 1.0f;
    const float ndcY = 1.0f - (point.y - px.y) / px.w * 2.0f;
    const glm::vec3 local(ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f);  // z = 1: on the plane one unit ahead
    const glm::quat rotation = transform().Rotation();
    Ray ray;
    // Since local has z = 1, scaling it by nearClipPlane puts the origin exactly on the near
    // plane, also for rays that slant off the axis.
    ray.origin = EyePosition() + rotation * (local * nearClipPlane);
    ray.direction = glm::normalize(rotation * local);
    return ray;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& point, glm::vec2 screen) const {
    const Ray ray = ScreenPointToRay(glm::vec2(point), screen);
    const glm::vec3 forward = transform().Rotation() * glm::vec3(0, 0, 1);
    const float along = glm::dot(ray.direction, forward);
    const glm::vec3 fromCamera = ray.origin - EyePosition();
    // point.z is depth along the camera's forward, not length along the ray, so the depth still to
    // go from the near plane is divided by the ray's share of forward. For a ray 45 degrees off
    // the axis and z = 10, that is (10 - 0.05) / 0.707, about 14.07.
    const float t = (point.z - glm::dot(fromCamera, forward)) / along;
    return ray.origin + ray.direction * t;
}

glm::mat4 Camera::ViewMatrix() const {
    // Built from eye and rotation only: the object's scale stays out of the view, as it does in
    // the point methods.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), EyePosition()) * glm::mat4_cast(transform().Rotation());
    // Our +z is forward; GL's eye looks down -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect, nearClipPlane, farClipPlane);
}

Camera* Camera::Main(Engine& engine) {
    RenderWorld* world = RenderWorld::Find(engine);
    if (!world) return nullptr;
    Camera *tagged = nullptr, *any = nullptr;
    for (Camera* c : world->cameras) {
        if (!c->IsActiveAndEnabled()) continue;
        // The strict comparison lets the camera listed first win among equal depths.
        if (c->gameObject().CompareTag("MainCamera") && (!tagged || c->depth < tagged->depth)) tagged = c;
        if (!any || c->depth < any->depth) any = c;
    }
    return tagged ? tagged : any;
}

void Camera::OnEnable() { RenderWorld::Add(RenderWorld::Of(engine()).cameras, this); }

void Camera::OnDisable() {
    if (auto* world = RenderWorld::Find(engine())) RenderWorld::Remove(world->cameras, this);
}

namespace {
void CollectBounds(const GameObject& o, Bounds& out) {
    // An inactive object hides its whole subtree, so its children are not visited either.
    if (!o.ActiveSelf()) return;
    for (MeshRenderer* r : o.GetComponents<MeshRenderer>())
        if (r->Enabled()) out.Encapsulate(r->WorldBounds());
    for (Transform* child : o.transform().Children()) CollectBounds(child->Owner(), out);
}
}  // namespace

std::optional<glm::vec2> MainCameraScreenPointOf(Engine& engine, const GameObject& object) {
    Camera* camera = Camera::Main(engine);
    if (!camera) return std::nullopt;
    Bounds bounds;
    CollectBounds(object, bounds);
    const glm::vec3 aim = bounds.IsEmpty() ? object.transform().Position() : bounds.Center();
    const glm::vec2 screen = ScreenSize(engine);
    const glm::vec3 p = camera->WorldToScreenPoint(aim, screen);
    // The depth test is needed besides the edges: a point behind the camera is mirrored and could
    // otherwise fall inside the screen.
    if (p.z <= camera->nearClipPlane || p.x < 0 || p.y < 0 || p.x >= screen.x || p.y >= screen.y) return std::nullopt;
    return glm::vec2(p);
}

void UseMainCameraForScreenPoints(Engine& engine) {
    // The resolver holds this pointer, so the engine must outlive it. The main camera is looked up
    // anew at each call, so a switch of cameras is followed.
    Engine* e = &engine;
    Input::Of(engine).SetScreenPointResolver(
        [e](const GameObject& object) { return MainCameraScreenPointOf(*e, object); });
}

}  // namespace purr::platform
