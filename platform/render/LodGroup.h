// platform/render — one object drawn at a few levels of detail: the same renderers swap to meshes
// with fewer triangles when the object shows small on every camera, and back when it grows.
//
// Level 0 is the finest and what a group starts with (and keeps while no camera is on). The level
// follows the object's screen share: the diameter of its bounding sphere over the height of the
// screen (times the camera's detailBias), on the camera where it shows biggest. A level gives way to the next
// coarser one below its threshold and comes back only above it by the hysteresis margin, so an object
// standing at a boundary does not flicker. Each renderer also gets the shadow level's mesh for the shadow
// map.
//
// The level meshes are made by whoever builds the object (all renderers of one level at once, the
// first time a group asks for that level) and shared by every group of the same set. They must keep
// the finest mesh's bounds (Mesh::SetBounds), so taps and culling see the same object at any level.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr::platform {

class MeshRenderer;

class LodGroup : public Component {
  public:
    static constexpr int kLevels = 3;

    // The meshes of each level for the group's renderers, in their order, made on first use.
    class Set {
      public:
        explicit Set(std::function<std::vector<MeshRef>(int level)> make) : make_(std::move(make)) {}
        const std::vector<MeshRef>& Level(int level);
        bool Made(int level) const { return made_[static_cast<std::size_t>(level)]; }

      private:
        std::function<std::vector<MeshRef>(int)> make_;
        std::array<std::vector<MeshRef>, kLevels> meshes_;
        std::array<bool, kLevels> made_{};
    };

    struct Thresholds {
        // Screen shares below which level k gives way to level k + 1.
        std::array<float, kLevels - 1> coarser{0.35f, 0.12f};
        // How far past a threshold the share must come back before the finer level returns (a
        // fraction of the threshold).
        float hysteresis = 0.2f;
    };

    // The level for a screen share, from the level shown now.
    static int Choose(float share, int current, const Thresholds& t);

    std::shared_ptr<Set> set;
    std::vector<WeakRef<MeshRenderer>> renderers;  // level k's meshes go to these, in order
    Thresholds thresholds;
    // The bounding sphere in the object's own space (scaled with it).
    glm::vec3 centre{0.0f};
    float radius = 0.1f;
    int shadowLevel = kLevels - 1;

    int Level() const { return level_; }
    // The biggest screen share over the enabled cameras; negative without one.
    float ScreenShare() const;
    // Chooses the level for the cameras now and puts its meshes on the renderers.
    void Refresh();
    // Puts level `level` on the renderers as it is (tests, pictures).
    void Show(int level);

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    int level_ = 0;
    bool shadowSet_ = false;
};

}  // namespace purr::platform
