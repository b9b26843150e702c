/*
 * Makes a surface's mesh once, in Awake, and keeps the surface listed in the NavigationWorld until
 * it is destroyed. Build gathers the boxes below, looks for a mesh with the same content, builds
 * one only on a miss, and sets a crowd of its own on it. The footprints gathered in the same walk
 * let DistanceOutsideWalkableArea answer without the mesh.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshWalkable.h"
#include "platform/nav/NavigationWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

namespace platform {
namespace {

// The enabled sources of `transform` and below, in hierarchy order, on objects active themselves:
// the surface builds as its own object becomes active, when those below may not have followed yet.
void CollectSources(const Transform& surface, const Transform& transform, NavMeshGeometry& geometry,
                    std::vector<NavFootprint>& walkable, std::vector<NavFootprint>& obstacles) {
    const GameObject& object = transform.GetGameObject();
    // Returning here drops the whole subtree, not just this object's sources.
    if (!object.ActiveSelf() || object.IsDestroyPending()) return;
    for (const auto& component : object.Components()) {
        const auto* source = dynamic_cast<const NavMeshSource*>(component.get());
        if (!source || !source->Enabled()) continue;
        const bool isWalkable = dynamic_cast<const NavMeshWalkable*>(source) != nullptr;
        Vec3 corners[8];
        // The mesh gets corners in the surface's space, so copies of a level elsewhere can yield
        // the same key. The footprints stay in world space, because DistanceOutsideWalkableArea
        // takes world points.
        source->CornersIn(surface, corners);
        geometry.AddBox(corners, isWalkable);
        (isWalkable ? walkable : obstacles).push_back(source->Footprint());
    }
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        CollectSources(surface, *transform.GetChild(i), geometry, walkable, obstacles);
}

}  // namespace

void NavMeshSurface::CheckData(DataIssues& issues) const {
    const auto positive = [&issues](const char* field, float value) {
        // Written as a negated comparison so that NaN fails too; value <= 0 would let it through.
        if (!(value > 0)) issues.Error(field, "must be greater than 0");
    };
    positive("agentHeight", settings.agentHeight);
    positive("cellSize", settings.cellSize);
    positive("cellHeight", settings.cellHeight);
    if (!(settings.agentRadius >= 0)) issues.Error("agentRadius", "must be 0 or more");
    if (!(settings.agentMaxClimb >= 0)) issues.Error("agentMaxClimb", "must be 0 or more");
    if (!(settings.agentMaxSlope >= 0 && settings.agentMaxSlope < 90))
        issues.Error("agentMaxSlope", "must lie from 0 up to, not including, 90 degrees");
}

void NavMeshSurface::Awake() {
    Build();
    // A surface whose build failed is added as well; its crowd stays null, which
    // NavigationWorld::Update skips.
    GetScene().Service<NavigationWorld>().Add(*this);
}

void NavMeshSurface::OnDestroy() { GetScene().Service<NavigationWorld>().Remove(*this); }

void NavMeshSurface::Build() {
    const auto start = std::chrono::steady_clock::now();
    toWorld_ = GetTransform().LocalToWorldMatrix();
    toSurface_ = glm::inverse(toWorld_);
    NavMeshGeometry geometry;
    walkable_.clear();
    obstacles_.clear();
    CollectSources(GetTransform(), GetTransform(), geometry, walkable_, obstacles_);
    std::string error;
    // Without walkable ground mesh_ stays null, and the error is logged below with those of a
    // failed build.
    if (walkable_.empty()) {
        error = "there is no NavMeshWalkable ground below it";
    } else {
        NavigationWorld& world = GetScene().Service<NavigationWorld>();
        const std::string key = NavMesh::ContentKey(geometry, settings);
        mesh_ = world.FindMesh(key);
        meshWasShared_ = mesh_ != nullptr;
        if (!mesh_) {
            mesh_ = NavMesh::Build(geometry, settings, error);
            // Only a mesh that was built is kept, so a later surface with the same content tries
            // again after a failure.
            if (mesh_) world.KeepMesh(key, mesh_);
        }
    }
    if (mesh_)
        crowd_ = std::make_unique<NavCrowd>(*mesh_);
    else
        Log::Error("{0}: no navigation mesh: {1}", GetGameObject().Name(), error);
    buildMilliseconds_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

float NavMeshSurface::DistanceOutsideWalkableArea(Vec3 point) const {
    // Starting at infinity means that a surface with no walkable box reports every point as
    // infinitely far outside.
    float outside = std::numeric_limits<float>::infinity();
    for (const NavFootprint& ground : walkable_) outside = std::min(outside, ground.DistanceOutside(point));
    // The nearest box counts: 3 outside one and 0.5 outside another gives 0.5. Overlapping or
    // touching boxes give 0 as soon as one holds the point.
    if (outside > 0) return outside;
    float depth = 0;
    // On the ground, the deepest obstacle counts: 0.2 inside one and 0.6 inside another gives 0.6,
    // and a point in none gives 0.
    for (const NavFootprint& obstacle : obstacles_) depth = std::max(depth, obstacle.DepthInside(point));
    return depth;
}

REGISTER_COMPONENT(NavMeshSurface);

}  // namespace platform
