/*
 * Runs one Detour crowd for the engine and moves the enabled agents through it just before the
 * physics steps. SetSurface takes over a mesh and builds the query and the crowd on it; Attach
 * then gives each agent a slot, and RequestTarget sends it towards its destination. Update picks
 * up transforms moved by hand, steps the crowd, does its own braking on the last leg and writes
 * the results back. A slot number means something in one crowd only, so agents are detached before
 * a crowd is replaced.
 */
#include "platform/nav/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "platform/diag/Log.h"
#include "platform/nav/NavInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

namespace {

constexpr int kFirstCapacity = 64;
// Caps both the polygons of a path and the corners of a straightened one, and sizes the stack
// buffers for them.
constexpr int kMaxPath = 256;

inline glm::vec3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

// How far each avoidance quality looks: (divisions, rings, depth) of the sampling pattern.
constexpr unsigned char kAvoidance[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

}  // namespace

// ---------------------------------------------------------------------------------------------
// NavWorld

NavWorld::NavWorld(Engine& engine) : impl_(std::make_unique<NavWorldImpl>(engine, *this)) {}
NavWorld::~NavWorld() = default;

bool NavWorld::HasSurface() const {
    return impl_->mesh != nullptr;
}
NavSurface* NavWorld::Surface() const {
    return impl_->surface;
}
int NavWorld::AgentCount() const {
    return static_cast<int>(impl_->agents.size());
}
void NavWorld::Update(float dt) {
    impl_->Update(dt);
}

bool NavWorld::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& onSurface) const {
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!impl_->mesh || !(maxDistance >= 0)) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    glm::vec3 p;
    // The search box reaches maxDistance along each axis, so the distance test trims it to a
    // sphere. With a limit of 1, a point 0.9 away in both x and y is inside the box but about 1.27
    // off, and is refused.
    if (!impl_->Nearest(point, ext, ref, p) || glm::distance(p, point) > maxDistance) return false;
    onSurface = p;
    return true;
}

bool NavWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                             std::vector<glm::vec3>& corners) const {
    corners.clear();
    NavWorldImpl& w = *impl_;
    if (!w.mesh) return false;
    dtPolyRef a = 0, b = 0;
    glm::vec3 pa, pb;
    // Both ends are put on the surface first, and an end that cannot be walked to is swapped for
    // the nearest point that can. A true result therefore means the corners lead somewhere, not
    // that they end at `to`.
    if (!w.NearestAnywhere(from, a, pa) || !w.ReachableGoal(a, pa, to, b, pb)) return false;
    dtPolyRef path[kMaxPath];
    int n = 0;
    if (dtStatusFailed(w.query->findPath(a, b, &pa.x, &pb.x, &w.filter, path, &n, kMaxPath)) || n == 0)
        return false;
    float points[kMaxPath * 3];
    int count = 0;
    w.query->findStraightPath(&pa.x, &pb.x, path, n, points, nullptr, nullptr, &count, kMaxPath);
    for (int i = 0; i < count; ++i) corners.push_back(V(points + 3 * i));
    return count > 0;
}

// ---------------------------------------------------------------------------------------------
// The surface

NavWorldImpl::NavWorldImpl(Engine& e, NavWorld& o) : engine(e), owner(o) {
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
    // Agents move before the fixed steps so that their colliders are in place for contacts.
    preStep = engine.Service<PhysicsWorld>().AddPreStep([this](float dt) { Update(dt); });
}

NavWorldImpl::~NavWorldImpl() {
    // The callback captured `this`, so it has to be taken out before this object goes.
    if (auto* physics = engine.FindService<PhysicsWorld>()) physics->RemovePreStep(preStep);
    // Agents may outlive the world. With world_ null their later calls, destructors included,
    // leave it alone.
    for (NavAgent* a : agents) {
        a->slot_ = -1;
        a->world_ = nullptr;
    }
    if (surface) surface->world_ = nullptr;
}

void NavWorldImpl::SetSurface(NavSurface& s, NavMeshPtr m) {
    for (NavAgent* a : agents) Detach(*a);
    // The crowd and the query hold raw pointers to the mesh, so both go before the move below
    // frees the old one.
    crowd.reset();
    query.reset();
    // A rebake of the same surface must keep the mark that Bake has just set; only a different one
    // loses it.
    if (surface && surface != &s) surface->baked_ = false;
    surface = &s;
    // A copy, so edits to the surface's settings have no effect on agents until the next bake.
    bake = s.settings;
    mesh = std::move(m);
    query.reset(dtAllocNavMeshQuery());
    query->init(mesh.get(), 4096);
    // Twice the agents but at least 64, which leaves room to grow: 10 agents give 64 slots, 50
    // give 100.
    RebuildCrowd(std::max<int>(kFirstCapacity, static_cast<int>(agents.size()) * 2));
}

void NavWorldImpl::ClearSurface(NavSurface& s) {
    if (surface != &s) return;
    for (NavAgent* a : agents) Detach(*a);
    crowd.reset();
    query.reset();
    mesh.reset();
    surface = nullptr;
}

// Attach calls this when the crowd is full, which can happen from within the loop at the end. The
// inner call then attaches everyone to a larger crowd, and the outer loop passes over agents that
// already have a slot.
void NavWorldImpl::RebuildCrowd(int cap) {
    for (NavAgent* a : agents) Detach(*a);
    crowd.reset(dtAllocCrowd());
    capacity = cap;
    // The second argument is the largest agent radius to expect. Detour also derives from it how
    // far off the surface an agent may be and still be placed, so the minimum of 1 helps small
    // agents find the ground.
    crowd->init(capacity, std::max(1.0f, 2 * bake.agentRadius), mesh.get());
    dtObstacleAvoidanceParams params;
    std::memcpy(&params, crowd->getObstacleAvoidanceParams(0), sizeof(params));
    // Set i serves the ObstacleAvoidance value i + 1; None has no set, as it turns avoidance off
    // in ParamsFor.
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = kAvoidance[i][0];
        params.adaptiveRings = kAvoidance[i][1];
        params.adaptiveDepth = kAvoidance[i][2];
        crowd->setObstacleAvoidanceParams(i, &params);
    }
    for (NavAgent* a : agents) Attach(*a);
}

bool NavWorldImpl::Nearest(const glm::vec3& p, const float* ext, dtPolyRef& ref, glm::vec3& onMesh) const {
    if (!query) return false;
    float out[3];
    ref = 0;
    // Detour reports success with a zero ref when the box holds no polygon, so both are tested.
    // onMesh is written only on success.
    if (dtStatusFailed(query->findNearestPoly(&p.x, ext, &filter, &ref, out)) || !ref) return false;
    onMesh = V(out);
    return true;
}

bool NavWorldImpl::NearestAnywhere(const glm::vec3& p, dtPolyRef& ref, glm::vec3& onMesh) const {
    // Near first (cheap, and right when the point is over the surface), then ever wider.
    for (float reach : {0.5f, 4.0f, 64.0f, 1024.0f}) {
        const float ext[3] = {reach, reach * 2, reach};
        if (Nearest(p, ext, ref, onMesh)) return true;
    }
    return false;
}

bool NavWorldImpl::ReachableGoal(dtPolyRef start, const glm::vec3& startPos, const glm::vec3& target,
                                 dtPolyRef& ref, glm::vec3& goal) const {
    if (!start || !NearestAnywhere(target, ref, goal)) return false;
    dtPolyRef path[kMaxPath];
    int n = 0;
    query->findPath(start, ref, &startPos.x, &goal.x, &filter, path, &n, kMaxPath);
    // For a target it cannot reach, findPath returns a partial path to the closest polygon, so
    // only a path ending in ref counts. A path cut short at kMaxPath also falls through to the
    // search below.
    if (n > 0 && path[n - 1] == ref) return true;
    // Cut off from it: the nearest point of everything that can be walked to from here.
    constexpr int kMaxPolys = 2048;
    std::vector<dtPolyRef> refs(kMaxPolys);
    int count = 0;
    // The search spreads from start across linked polygons, so separate islands do not turn up,
    // and the huge radius leaves kMaxPolys as the practical limit.
    query->findPolysAroundCircle(start, &startPos.x, 1e6f, &filter, refs.data(), nullptr, nullptr, &count,
                                 kMaxPolys);
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        float p[3];
        if (dtStatusFailed(query->closestPointOnPoly(refs[static_cast<size_t>(i)], &target.x, p, nullptr)))
            continue;
        // Distance is straight through space, not along the surface: the agent ends up as near the
        // target as it can, however long the walk.
        const float d = glm::distance(V(p), target);
        if (d < best) {
            best = d;
            ref = refs[static_cast<size_t>(i)];
            goal = V(p);
        }
    }
    return count > 0;
}

// ---------------------------------------------------------------------------------------------
// Agents

dtCrowdAgentParams NavWorldImpl::ParamsFor(const NavAgent& a) const {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    // Zero or less means the value the surface was baked for.
    p.radius = a.Radius() > 0 ? a.Radius() : bake.agentRadius;
    p.height = a.Height() > 0 ? a.Height() : bake.agentHeight;
    p.maxAcceleration = std::max(0.0f, a.acceleration_);
    p.maxSpeed = std::max(0.0f, a.speed_);
    // Both ranges scale with the agent: a radius of 0.15 looks 1.8 around itself for neighbours
    // and 4.5 ahead for shortcuts.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    // No separation push: it is a velocity in its own right, which overwhelms a slow walker and
    // shoves it away from anyone standing within the query range. Avoidance alone keeps agents apart.
    p.separationWeight = 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.avoidance_ != ObstacleAvoidance::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // None is 0 and has no set of its own, so Low (1) uses set 0 and High (4) uses set 3.
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.avoidance_) - 1);
    }
    p.queryFilterType = 0;
    return p;
}

const dtCrowdAgent* NavWorldImpl::AgentOf(const NavAgent& a) const {
    if (!crowd || a.slot_ < 0) return nullptr;
    return crowd->getAgent(a.slot_);
}

void NavWorldImpl::AddAgent(NavAgent& a) {
    // The agent is listed before Attach because a full crowd is rebuilt from this list; otherwise
    // the newcomer would be left without a slot.
    agents.push_back(&a);
    a.written_ = a.transform().Position();
    if (crowd) Attach(a);
}

void NavWorldImpl::RemoveAgent(NavAgent& a) {
    Detach(a);
    std::erase(agents, &a);
}

void NavWorldImpl::Attach(NavAgent& a) {
    if (!crowd || a.slot_ >= 0) return;
    const dtCrowdAgentParams params = ParamsFor(a);
    const glm::vec3 at = a.transform().Position() - glm::vec3(0, a.baseOffset_, 0);
    int slot = crowd->addAgent(&at.x, &params);
    // A negative slot means the crowd is full.
    if (slot < 0) {
        RebuildCrowd(capacity * 2);  // re-attaches everyone, this one included
        return;
    }
    a.slot_ = slot;
    const dtCrowdAgent* ag = crowd->getAgent(slot);
    // An agent too far from the surface keeps its slot in the INVALID state, and its transform is
    // left where it was.
    if (ag->state != DT_CROWDAGENT_STATE_INVALID && a.updatePosition_)
        a.transform().SetPosition(V(ag->npos) + glm::vec3(0, a.baseOffset_, 0));
    a.written_ = a.transform().Position();
    // For a stopped agent this only works out goal_; the zero velocity sent below is what the
    // crowd then follows.
    if (a.hasDestination_ && !a.arrived_) RequestTarget(a);
    if (a.stopped_) {
        const float zero[3] = {0, 0, 0};
        crowd->requestMoveVelocity(slot, zero);
    }
}

void NavWorldImpl::Detach(NavAgent& a) {
    if (crowd && a.slot_ >= 0) crowd->removeAgent(a.slot_);
    a.slot_ = -1;
}

bool NavWorldImpl::RequestTarget(NavAgent& a) {
    if (!crowd || a.slot_ < 0) return false;
    const dtCrowdAgent* ag = crowd->getAgent(a.slot_);
    dtPolyRef ref = 0;
    glm::vec3 goal;
    if (!ReachableGoal(ag->corridor.getFirstPoly(), V(ag->npos), a.destination_, ref, goal)) return false;
    // goal_ is where the agent will really go, while destination_ keeps what the caller asked for,
    // so a new surface or a move by hand can search from it again.
    a.goal_ = goal;
    a.arrived_ = false;
    if (a.stopped_) return true;  // taken up on resume
    return crowd->requestMoveTarget(a.slot_, ref, &goal.x);
}

void NavWorldImpl::Arrive(NavAgent& a) {
    a.arrived_ = true;
    crowd->resetMoveTarget(a.slot_);
    dtCrowdAgent* ag = crowd->getEditableAgent(a.slot_);
    // Without this the leftover velocity would carry the agent past the goal while the crowd
    // braked it.
    for (float* v : {ag->vel, ag->nvel, ag->dvel}) v[0] = v[1] = v[2] = 0;
}

void NavWorldImpl::ApplyParams(NavAgent& a) {
    if (!crowd || a.slot_ < 0) return;
    const dtCrowdAgentParams p = ParamsFor(a);
    crowd->updateAgentParameters(a.slot_, &p);
}

float NavWorldImpl::PathLength(const NavAgent& a) const {
    const dtCrowdAgent* ag = AgentOf(a);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return std::numeric_limits<float>::infinity();
    float points[kMaxPath * 3];
    int count = 0;
    // The corridor is the polygon path the crowd is following, so this measures the way still
    // ahead and needs no new search.
    query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                            ag->corridor.getPathCount(), points, nullptr, nullptr, &count, kMaxPath);
    float length = 0;
    glm::vec3 at = V(ag->npos);
    // Adds up the legs: from (0, 0, 0) through corners (3, 0, 0) and (3, 0, 4) the length is 3 + 4
    // = 7.
    for (int i = 0; i < count; ++i) {
        length += glm::distance(at, V(points + 3 * i));
        at = V(points + 3 * i);
    }
    return length;
}

void NavWorldImpl::Update(float dt) {
    if (!crowd || dt <= 0) return;
    // Transforms set by hand since the last frame: the agent goes there and carries on.
    for (NavAgent* a : agents) {
        if (a->slot_ < 0) continue;
        const glm::vec3 p = a->transform().Position();
        // written_ is what we last left in the transform, so a larger difference means someone
        // else moved it. Attaching again starts at the new place with no velocity and requests the
        // kept destination anew.
        if (glm::distance(p, a->written_) > 1e-4f) {
            Detach(*a);
            Attach(*a);
        }
    }

    // Detour returns the number of slots here, not of active agents, so a slot_ can be used
    // directly as an index into both arrays.
    const size_t n = static_cast<size_t>(crowd->getAgentCount());
    before.resize(n);
    speedBefore.resize(n);
    for (NavAgent* a : agents)
        if (const dtCrowdAgent* ag = AgentOf(*a)) {
            // Taken before the step because the braking and standing code below starts from where
            // the agent was, not from where the crowd moved it.
            before[static_cast<size_t>(a->slot_)] = V(ag->npos);
            speedBefore[static_cast<size_t>(a->slot_)] = glm::length(V(ag->vel));
        }

    crowd->update(dt, nullptr);

    const std::vector<NavAgent*> list = agents;
    for (NavAgent* a : list) {
        if (a->slot_ < 0) continue;
        dtCrowdAgent* ag = crowd->getEditableAgent(a->slot_);
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) continue;
        const size_t i = static_cast<size_t>(a->slot_);

        // The crowd slows down over the last two radii whatever the speed; we brake at
        // `acceleration` instead, and stop `stoppingDistance` short.
        // Within a centimetre the crowd drops the last corner and just stands there.
        const bool lastLeg =
            ag->ncorners == 0 || (ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END));
        if (a->hasDestination_ && !a->arrived_ && !a->stopped_ &&
            ag->targetState == DT_CROWDAGENT_TARGET_VALID && lastLeg) {
            const glm::vec3 goal = ag->ncorners ? V(ag->cornerVerts) : V(ag->corridor.getTarget());
            const glm::vec3 from = before[i];
            const float d = glm::distance(from, goal);
            const float accel = std::max(1e-3f, a->acceleration_);
            // Braking from speed v at rate a takes v * v / (2 * a): a speed of 3.5 at 8 needs
            // 12.25 / 16, about 0.77. The zone is at least two radii, so it covers the stretch
            // where the crowd would do its own slowing.
            const float zone =
                std::max(2 * ag->params.radius, a->stoppingDistance_ + a->speed_ * a->speed_ / (2 * accel));
            // One frame of travel is added so that braking does not begin a step late.
            if (d < zone + a->speed_ * dt) {
                // An agent already within stoppingDistance gets 0 here and arrives at once without
                // moving.
                const float left = std::max(0.0f, d - a->stoppingDistance_);
                float u = std::min(a->speed_, speedBefore[i] + accel * dt);
                // The highest speed that can still be braked to zero in the distance left: with
                // 0.25 to go at 8 it is the square root of 4, so 2.
                u = std::min(u, std::sqrt(2 * accel * left));
                const float step = std::min(u * dt, left);
                if (d > 1e-6f) {
                    const glm::vec3 target = from + (goal - from) * (step / d);
                    // The target is measured from the old position, which replaces the crowd's own
                    // move for this frame. Going through the corridor keeps the point on the
                    // surface and the path in step with it.
                    ag->corridor.movePosition(&target.x, query.get(), &filter);
                    std::memcpy(ag->npos, ag->corridor.getPos(), sizeof(float) * 3);
                    // Velocity comes from the distance really covered, so next frame's speedBefore
                    // and the turning below match what the object did.
                    const glm::vec3 v = (V(ag->npos) - from) / dt;
                    for (float* out : {ag->vel, ag->nvel, ag->dvel})
                        std::memcpy(out, &v.x, sizeof(float) * 3);
                }
                if (left - step <= 1e-3f) Arrive(*a);
            }
        }

        // An agent standing still (not one still braking) holds its ground: the crowd's collision
        // step would otherwise shove a resting pet across the floor when another walks up to it.
        const bool standing = (!a->hasDestination_ || a->arrived_ || a->stopped_) && speedBefore[i] < 0.01f;
        if (standing && glm::distance(V(ag->npos), before[i]) > 0.0f) {
            // Moved back through the corridor and not by npos alone, since the two must agree on
            // where the agent is.
            ag->corridor.movePosition(&before[i].x, query.get(), &filter);
            std::memcpy(ag->npos, ag->corridor.getPos(), sizeof(float) * 3);
        }

        if (a->updatePosition_) a->transform().SetPosition(V(ag->npos) + glm::vec3(0, a->baseOffset_, 0));
        // Read back from the transform, so that neither rounding nor a position left alone by
        // updatePosition_ looks like a move by hand next frame.
        a->written_ = a->transform().Position();

        if (a->updateRotation_) {
            const glm::vec3 v(ag->vel[0], 0.0f, ag->vel[2]);
            // Below this speed the direction is mostly noise, so the object keeps its heading.
            if (glm::length(v) > 1e-3f) {
                const glm::vec3 f = a->transform().Forward();
                const float current = std::atan2(f.x, f.z);
                const float wanted = std::atan2(v.x, v.z);
                // The remainder falls within half a turn either way, which picks the shorter side:
                // from 170 to -170 degrees the difference of -340 becomes 20.
                float turn = std::remainder(wanted - current, 2 * glm::pi<float>());
                // The most it may turn this frame: 120 degrees per second over 0.02 seconds allows
                // 2.4 degrees.
                const float most = glm::radians(std::max(0.0f, a->angularSpeed_)) * dt;
                turn = std::clamp(turn, -most, most);
                // Built from the heading alone, so the object is held upright while it walks.
                a->transform().SetRotation(glm::angleAxis(current + turn, glm::vec3(0, 1, 0)));
            }
        }
    }
}

}  // namespace purr::platform
