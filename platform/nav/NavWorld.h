// platform/nav — the engine's walkable surface and the crowd that walks on it (Recast/Detour
// underneath), one per engine, made on first use. It runs its agents from the physics world's
// pre-step, so that colliders moved by agents are where they are before contacts are looked at.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace purr::platform {

class Engine;
class NavSurface;
struct NavWorldImpl;

class NavWorld {
  public:
    explicit NavWorld(Engine& engine);
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    bool HasSurface() const;
    NavSurface* Surface() const;
    // The nearest point of the surface within `maxDistance`; false if there is none.
    bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& onSurface) const;
    // Corners of the shortest walk from `from` to `to` (both put on the surface first). When `to`
    // cannot be reached the walk ends at the nearest point that can; false if an end is off it.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;

    // Moves every agent by `deltaSeconds`; the physics pre-step calls this each frame.
    void Update(float deltaSeconds);
    int AgentCount() const;

  private:
    friend class NavSurface;
    friend class NavAgent;
    friend struct NavWorldImpl;
    NavWorldImpl& Impl() { return *impl_; }
    std::unique_ptr<NavWorldImpl> impl_;
};

}  // namespace purr::platform
