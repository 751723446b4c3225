/*
 * Gathers the triangles of the fixed ground under an object, has BuildNavMesh turn them into a
 * mesh and hands that to the engine's NavWorldImpl, which owns it from then on. The surface itself
 * keeps just its baked state, its polygon count and the world that Bake found. Clear can be
 * repeated, since ClearSurface ignores a surface that is not the current one.
 */
#include "platform/nav/NavSurface.h"

#include "platform/nav/NavInternal.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

NavSurface::~NavSurface() {
    // Baked while never switched on (so no OnDisable comes): still let go of the surface.
    if (world_ && baked_) world_->Impl().ClearSurface(*this);
}

void NavSurface::CollectGeometry(std::vector<float>& vertices, std::vector<int>& triangles) const {
    vertices.clear();
    triangles.clear();
    std::vector<glm::vec3> v;
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) {
        if (!c->IsActiveAndEnabled() || c->IsTrigger() || dynamic_cast<CharacterController*>(c)) continue;
        const int layer = c->gameObject().Layer();
        // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
        if (layer < 0 || layer >= 32 || !(settings.layerMask & (1u << layer))) continue;
        if (c->gameObject().GetComponent<NavAgent>()) continue;  // agents are not ground
        if (Rigidbody* rb = c->AttachedRigidbody(); rb && !rb->IsKinematic()) continue;  // it will move
        c->AppendTriangles(v, triangles);
    }
    vertices.reserve(v.size() * 3);
    for (const glm::vec3& p : v) vertices.insert(vertices.end(), {p.x, p.y, p.z});
}

bool NavSurface::Bake() {
    std::vector<float> vertices;
    std::vector<int> triangles;
    CollectGeometry(vertices, triangles);
    int polygons = 0;
    NavMeshPtr mesh = BuildNavMesh(settings, vertices, triangles, &polygons);
    NavWorld& world = engine().Service<NavWorld>();
    world_ = &world;
    if (!mesh) {
        // A failed bake also takes away the mesh this surface baked earlier; world_ is set above
        // so that Clear can reach it.
        Clear();
        return false;
    }
    polygons_ = polygons;
    baked_ = true;
    world.Impl().SetSurface(*this, std::move(mesh));
    return true;
}

void NavSurface::Clear() {
    baked_ = false;
    polygons_ = 0;
    if (world_) world_->Impl().ClearSurface(*this);
}

void NavSurface::OnDisable() {
    Clear();
}

}  // namespace purr::platform
