// Navigation: baking the yard (a 6 × 6 floor with four boxes) through NavSurface, beside Recast's
// own pipeline run on the very same triangles; and one frame of 8 or 64 agents walking about the
// yard through NavWorld (transforms and turning included), beside the bare DetourCrowd update.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"

using namespace purr::platform;

namespace {

// Both crowd benchmarks advance by this same step, which keeps their times comparable.
constexpr float kStep = 1.0f / 60.0f;

void BuildYard(Engine& engine, GameObject& holder) {
    struct Part {
        glm::vec3 center, size;
    };
    // The floor's centre lies half its thickness below zero, so its top is at y = 0. Each box is
    // centred at half its height and so stands on it: 0.25 for a height of 0.5.
    const Part parts[] = {{{0, -0.05f, 0}, {6, 0.1f, 6}},
                          {{-1.2f, 0.25f, 1}, {0.8f, 0.5f, 0.6f}},
                          {{1.5f, 0.2f, -1}, {0.5f, 0.4f, 1.2f}},
                          {{0.3f, 0.15f, 1.8f}, {1.0f, 0.3f, 0.3f}},
                          {{-1.8f, 0.3f, -1.6f}, {0.6f, 0.6f, 0.6f}}};
    for (const Part& p : parts) {
        GameObject& o = engine.CreateGameObject("Part", &holder.transform());
        o.transform().SetPosition(p.center);
        o.AddComponent<BoxCollider>().SetSize(p.size);
    }
}

// Places agents walk between: a ring round the yard.
glm::vec3 Spot(int i) {
    // Steps of 0.7 radians take about nine spots to go round, and any index is valid. The radius
    // of 2.4 stays 0.6 inside the floor's edge at 3.
    const float a = 0.7f * static_cast<float>(i);
    return {2.4f * std::cos(a), 0.0f, 2.4f * std::sin(a)};
}

// --- baking ---

void BM_NavBakeYard(benchmark::State& state) {
    ManualClock clock;
    Engine engine(clock, 1);
    GameObject& yard = engine.CreateGameObject("Yard");
    BuildYard(engine, yard);
    NavSurface& surface = yard.AddComponent<NavSurface>();
    for (auto _ : state) benchmark::DoNotOptimize(surface.Bake());
    // Shown by the Recast reference too, so a differing count reveals that the two no longer build
    // the same mesh.
    state.counters["polygons"] = surface.PolygonCount();
}
BENCHMARK(BM_NavBakeYard)->Unit(benchmark::kMicrosecond);

// Recast's pipeline as its own sample does it, with the settings NavSurface uses by default.
dtNavMesh* RecastBuild(const NavBakeSettings& s, const std::vector<float>& verts,
                       const std::vector<int>& tris, int* polygons) {
    const int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
    rcConfig cfg;
    // Fields left unset below, such as the tile and border sizes, must read as zero: the yard is
    // built as one piece.
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the grid never flatters the agent: with
    // cells 0.1 high, a height of 0.25 needs 3 cells but a climb of 0.25 allows only 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f * s.agentRadius / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas become cell counts, hence the division by the cell's area: 2 square units with cells
    // of 0.5 make 8 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    // Detour polygons hold at most six vertices, so a larger value would make dtCreateNavMeshData
    // refuse the mesh.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // False turns off Recast's logging and timers, which would otherwise add to the measured time.
    rcContext ctx(false);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    // Areas start as unwalkable and only triangles within the slope limit are marked. This must
    // come before rasterizing, which copies the marks into the spans.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
    rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb);
    // Low obstacles are made walkable before ledges are removed; the other way round, this step
    // could bring back spans the ledge filter had rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    // Shrinks the floor by the agent's radius, so that paths can treat the agent as a point and
    // still keep clear of the boxes. Regions are cut from what is left.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // rcBuildRegions grows its regions from these distances, so the field has to exist first.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // Kept until here because the detail mesh samples its heights from the compact field.
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    // Detour's default filter accepts a polygon only if it shares a flag bit with the filter, so
    // with flags left at 0 no query would find any floor.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
        pmesh->flags[i] = 1;
    }
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&params, &data, &size);
    *polygons = pmesh->npolys;
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the data block and frees it itself. The caller owns the
    // mesh and must release it with dtFreeNavMesh.
    mesh->init(data, size, DT_TILE_FREE_DATA);
    return mesh;
}

// The yard's triangles exactly as NavSurface hands them to Recast.
void YardTriangles(std::vector<float>& verts, std::vector<int>& tris) {
    ManualClock clock;
    Engine engine(clock, 1);
    GameObject& yard = engine.CreateGameObject("Yard");
    BuildYard(engine, yard);
    yard.AddComponent<NavSurface>().CollectGeometry(verts, tris);
}

void BM_NavBakeYard_RecastReference(benchmark::State& state) {
    std::vector<float> verts;
    std::vector<int> tris;
    // Gathered once outside the loop, so the time covers the pipeline and the freeing of its mesh,
    // but not the collecting of triangles.
    YardTriangles(verts, tris);
    const NavBakeSettings settings;
    int polygons = 0;
    for (auto _ : state) {
        dtNavMesh* mesh = RecastBuild(settings, verts, tris, &polygons);
        benchmark::DoNotOptimize(mesh);
        dtFreeNavMesh(mesh);
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavBakeYard_RecastReference)->Unit(benchmark::kMicrosecond);

// --- crowds ---

void BM_CrowdUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ManualClock clock;
    Engine engine(clock, 1);
    GameObject& yard = engine.CreateGameObject("Yard");
    BuildYard(engine, yard);
    yard.AddComponent<NavSurface>().Bake();
    NavWorld& nav = engine.Service<NavWorld>();
    std::vector<NavAgent*> agents;
    std::vector<int> next(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        GameObject& o = engine.CreateGameObject("Pet");
        o.transform().SetPosition(Spot(i * 5));
        NavAgent& a = o.AddComponent<NavAgent>();
        a.SetSpeed(1.0f);
        // Each goal lies three spots past the start, about 120 degrees round the ring: agent 1
        // starts at spot 5 and heads for 8, then 11.
        next[static_cast<size_t>(i)] = i * 5 + 3;
        a.SetDestination(Spot(next[static_cast<size_t>(i)]));
        agents.push_back(&a);
    }
    for (auto _ : state) {
        nav.Update(kStep);
        // An agent without a path gets its next goal, so the crowd keeps walking for the whole
        // run. One whose path is still pending is left alone, or its request would be replaced
        // before it was answered.
        for (int i = 0; i < n; ++i)
            if (!agents[static_cast<size_t>(i)]->HasPath() && !agents[static_cast<size_t>(i)]->PathPending())
                agents[static_cast<size_t>(i)]->SetDestination(Spot(next[static_cast<size_t>(i)] += 3));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CrowdUpdate)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_CrowdUpdate_DetourReference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> verts;
    std::vector<int> tris;
    YardTriangles(verts, tris);
    const NavBakeSettings settings;
    int polygons = 0;
    dtNavMesh* mesh = RecastBuild(settings, verts, tris, &polygons);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 4096);
    dtCrowd* crowd = dtAllocCrowd();
    // Room for 64 agents, the largest Arg below; a bigger count needs a bigger crowd, since
    // addAgent fails once it is full.
    crowd->init(64, 1.0f, mesh);
    dtObstacleAvoidanceParams high;
    // Starts from the defaults init put in slot 0, changes four of them and stores the result in
    // slot 3, which the agents select through obstacleAvoidanceType.
    std::memcpy(&high, crowd->getObstacleAvoidanceParams(0), sizeof(high));
    high.velBias = 0.5f;
    high.adaptiveDivs = 7;
    high.adaptiveRings = 3;
    high.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(3, &high);
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = settings.agentRadius;
    p.height = settings.agentHeight;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 1.0f;
    // Both ranges scale with the agent: a radius of 0.2 gives 2.4 for neighbours and 6 for path
    // shortcuts.
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 3;
    const float ext[3] = {2, 4, 2};
    // The crowd wants a polygon and a point on it, so the spot is first snapped to the nearest
    // polygon within the half extents in ext.
    auto target = [&](int idx, int spot) {
        const glm::vec3 t = Spot(spot);
        dtPolyRef ref;
        float pt[3];
        query->findNearestPoly(&t.x, ext, crowd->getFilter(0), &ref, pt);
        crowd->requestMoveTarget(idx, ref, pt);
    };
    std::vector<int> next(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const glm::vec3 s = Spot(i * 5);
        // The returned index is not needed: an empty crowd fills its slots in order, so agent i
        // sits in slot i, as target and getAgent assume.
        crowd->addAgent(&s.x, &p);
        next[static_cast<size_t>(i)] = i * 5 + 3;
        target(i, next[static_cast<size_t>(i)]);
    }
    for (auto _ : state) {
        crowd->update(kStep, nullptr);
        for (int i = 0; i < n; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            // Height is left out and the squares are compared, which spares a root: offsets of
            // 0.03 and 0.03 give 0.0018, below 0.0025, so the agent has arrived.
            const float dx = ag->npos[0] - ag->targetPos[0], dz = ag->npos[2] - ag->targetPos[2];
            if (dx * dx + dz * dz < 0.05f * 0.05f) target(i, next[static_cast<size_t>(i)] += 3);
        }
    }
    // The crowd and the query both point into the mesh, so the mesh goes last.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CrowdUpdate_DetourReference)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
