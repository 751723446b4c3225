// platform/nav — the Recast/Detour side. Only this folder's .cpp files include it.
#pragma once

#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/glm.hpp>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavWorld.h"

namespace purr::platform {

class Engine;

struct NavMeshFree {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct NavQueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdFree {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshFree>;

// Recast from triangles to a single-tile Detour mesh; null when nothing walkable came of it.
NavMeshPtr BuildNavMesh(const NavBakeSettings& s, const std::vector<float>& vertices,
                        const std::vector<int>& triangles, int* polygonCount);

struct NavWorldImpl {
    NavWorldImpl(Engine& engine, NavWorld& owner);
    ~NavWorldImpl();

    void SetSurface(NavSurface& surface, NavMeshPtr mesh);
    void ClearSurface(NavSurface& surface);
    void AddAgent(NavAgent& a);
    void RemoveAgent(NavAgent& a);
    void Update(float dt);

    // Agents on the surface.
    void Attach(NavAgent& a);
    void Detach(NavAgent& a);
    void RebuildCrowd(int capacity);
    bool RequestTarget(NavAgent& a);
    void Arrive(NavAgent& a);
    void ApplyParams(NavAgent& a);
    dtCrowdAgentParams ParamsFor(const NavAgent& a) const;
    const dtCrowdAgent* AgentOf(const NavAgent& a) const;
    bool Nearest(const glm::vec3& p, const float* halfExtents, dtPolyRef& ref, glm::vec3& onMesh) const;
    bool NearestAnywhere(const glm::vec3& p, dtPolyRef& ref, glm::vec3& onMesh) const;
    // The target put on the surface, or when it cannot be walked to from `start`, the nearest
    // point that can.
    bool ReachableGoal(dtPolyRef start, const glm::vec3& startPos, const glm::vec3& target, dtPolyRef& ref,
                       glm::vec3& goal) const;
    float PathLength(const NavAgent& a) const;

    Engine& engine;
    NavWorld& owner;
    NavSurface* surface = nullptr;
    NavBakeSettings bake;  // of the surface in use
    NavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, NavQueryFree> query;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    dtQueryFilter filter;
    int capacity = 0;
    std::vector<NavAgent*> agents;  // enabled, in order
    int preStep = 0;
    std::vector<glm::vec3> before;  // per crowd slot, kept between frames to spare allocations
    std::vector<float> speedBefore;
};

}  // namespace purr::platform
