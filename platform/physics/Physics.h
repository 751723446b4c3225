// platform/physics — scene queries: rays and overlaps against every enabled collider of the
// current engine. Queries see the transforms as they are now, not as of the last physics step.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace purr::platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Masks are over GameObject::Layer() (0..31). Layer 2 is left out of rays by default so that
// large helper triggers can be kept from swallowing taps.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// A query's own say over which colliders count, beyond layers and triggers (null: every one).
using ColliderFilter = std::function<bool(const Collider&)>;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // need not be normalized
    glm::vec3 GetPoint(float distance) const;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // of the surface hit, facing the ray's origin
    float distance = 0;      // from the origin, in world units
    GameObject& gameObject() const;
    Transform& transform() const;
};

// Shorthands on the current engine's physics world.
struct Physics {
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfiniteDistance,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    // A ball of `radius` swept from `origin`: the first surface it would touch, `distance` being
    // how far its centre got. Start it clear of surfaces: one it already overlaps may go unseen.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfiniteDistance, std::uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggers triggers = QueryTriggers::Collide, const ColliderFilter& accept = {});
    // Every collider touching or inside the sphere, oldest first.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                std::uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
};

}  // namespace purr::platform
