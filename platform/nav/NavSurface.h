// platform/nav — a walkable surface baked at run time from the colliders under its object.
//
// Bake reads the enabled solid colliders of this object and its descendants (not triggers, not
// character movers, not dynamic bodies, not objects that are agents themselves), voxelizes them
// at `cellSize` × `cellHeight` and keeps what an agent of the given size can stand on. The last
// surface baked is the one every agent of the engine walks on; switching it off takes it away.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"

namespace purr::platform {

class NavWorld;

struct NavBakeSettings {
    float agentRadius = 0.15f;     // kept away from walls and edges
    float agentHeight = 0.5f;      // needs this much room overhead
    float agentMaxClimb = 0.1f;    // steps up to this are walked over
    float agentMaxSlope = 45.0f;   // degrees
    float cellSize = 0.05f;        // horizontal voxel size; about a third of the radius
    float cellHeight = 0.02f;      // vertical voxel size
    float minRegionArea = 0.05f;   // square metres: smaller islands are dropped
    float mergeRegionArea = 0.5f;  // square metres: smaller regions merge into neighbours
    std::uint32_t layerMask = kAllLayers;
};

class NavSurface : public Component {
  public:
    ~NavSurface() override;

    NavBakeSettings settings;

    // Bakes and makes this the engine's surface; false (and no surface) when nothing walkable came of it.
    bool Bake();
    void Clear();
    bool IsBaked() const { return baked_; }
    int PolygonCount() const { return polygons_; }
    // The world-space triangles Bake reads: x, y, z per vertex, three indices per triangle.
    void CollectGeometry(std::vector<float>& vertices, std::vector<int>& triangles) const;

  protected:
    void OnDisable() override;

  private:
    friend struct NavWorldImpl;
    bool baked_ = false;
    int polygons_ = 0;
    NavWorld* world_ = nullptr;
};

}  // namespace purr::platform
