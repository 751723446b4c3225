// Recast's pipeline for one tile: voxelize, keep walkable spans, carve the agent radius off the
// edges, split into regions, trace contours, polygons, height detail, then Detour data.
#include <cmath>
#include <cstring>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/diag/Log.h"
#include "platform/nav/NavInternal.h"

namespace purr::platform {

namespace {

// Owns one Recast object, so that each early return in BuildNavMesh frees it. The four wrappers
// below do the same for the later stages.
struct Heightfield {
    rcHeightfield* p = rcAllocHeightfield();
    ~Heightfield() { rcFreeHeightField(p); }
};
struct Compact {
    rcCompactHeightfield* p = rcAllocCompactHeightfield();
    ~Compact() { rcFreeCompactHeightfield(p); }
};
struct Contours {
    rcContourSet* p = rcAllocContourSet();
    ~Contours() { rcFreeContourSet(p); }
};
struct PolyMesh {
    rcPolyMesh* p = rcAllocPolyMesh();
    ~PolyMesh() { rcFreePolyMesh(p); }
};
struct Detail {
    rcPolyMeshDetail* p = rcAllocPolyMeshDetail();
    ~Detail() { rcFreePolyMeshDetail(p); }
};

// Put on each polygon of the mesh. It must not be 0, because Detour's query filter passes over a
// polygon that shares no flag with its include mask.
constexpr unsigned short kWalkFlag = 1;

}  // namespace

// Each stage reads the result of the one before, so their order is fixed. Empty input or a failed
// stage gives null, and polygonCount, which may be null, then stays 0 because it is filled in only
// at the end.
NavMeshPtr BuildNavMesh(const NavBakeSettings& s, const std::vector<float>& vertices,
                        const std::vector<int>& triangles, int* polygonCount) {
    if (polygonCount) *polygonCount = 0;
    const int nverts = static_cast<int>(vertices.size() / 3);
    const int ntris = static_cast<int>(triangles.size() / 3);
    if (nverts == 0 || ntris == 0) return nullptr;

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes become voxel counts. Height and radius round up to give at least the clearance asked
    // for; climb rounds down so that no higher step gets in. The default settings give 0.5 / 0.02
    // = 25 cells of height, 0.1 / 0.02 = 5 of climb and 0.15 / 0.05 = 3 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f * s.agentRadius / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Square metres become cell counts: at a cell size of 0.05 one cell covers 0.0025, so 0.05 is
    // about 20 cells and 0.5 about 200.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    // Six is Detour's own limit; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    rcCalcBounds(vertices.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Heightfield solid;
    if (!rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        LogLine("nav", "cannot make the voxel field; is the stage too large for the cell size?");
        return nullptr;
    }
    // Zero is Recast's unwalkable area. Only triangles within the slope limit get marked, but the
    // steep ones are rasterized too and so still stand in the way as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices.data(), nverts, triangles.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, vertices.data(), nverts, triangles.data(), areas.data(), ntris, *solid.p,
                              cfg.walkableClimb))
        return nullptr;
    // This filter can make low obstacles walkable, while the next two take that mark away from
    // ledges and from gaps that are too low. Run after them, it could bring back spans they had
    // removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

    Compact chf;
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p))
        return nullptr;
    // From here on the area describes where the agent's centre may be, which lets path queries
    // treat the agent as a point. It has to come before the regions, which are built from what is
    // left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *chf.p)) return nullptr;
    if (!rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    Contours cset;
    if (!rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p)) return nullptr;
    PolyMesh pmesh;
    if (!rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p)) return nullptr;
    Detail dmesh;
    if (!rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *dmesh.p))
        return nullptr;
    // All stages can succeed and still leave no polygon, which counts as nothing walkable.
    if (pmesh.p->npolys == 0) return nullptr;
    // Detour indexes a tile's vertices with 16 bits and would refuse this many as well; testing
    // here allows a message that says what to change.
    if (pmesh.p->nverts >= 0xffff) {
        LogLine("nav", "the surface has too many vertices for one tile; use a larger cell size");
        return nullptr;
    }
    for (int i = 0; i < pmesh.p->npolys; ++i) {
        // Recast's walkable mark becomes Detour area 0, so all ground shares one area and one
        // cost.
        if (pmesh.p->areas[i] == RC_WALKABLE_AREA) pmesh.p->areas[i] = 0;
        pmesh.p->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = pmesh.p->flags;
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    params.detailMeshes = dmesh.p->meshes;
    params.detailVerts = dmesh.p->verts;
    params.detailVertsCount = dmesh.p->nverts;
    params.detailTris = dmesh.p->tris;
    params.detailTriCount = dmesh.p->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh.p->bmin);
    rcVcopy(params.bmax, pmesh.p->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
    NavMeshPtr mesh(dtAllocNavMesh());
    // DT_TILE_FREE_DATA makes the mesh the owner of data once init succeeds. If it fails the
    // buffer is still ours and has to be freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    if (polygonCount) *polygonCount = pmesh.p->npolys;
    return mesh;
}

}  // namespace purr::platform
