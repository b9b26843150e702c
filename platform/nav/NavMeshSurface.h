// NavMeshSurface: the navigation mesh of a level, on the level's root. When it is created it
// builds the mesh from the NavMeshWalkable and NavMeshObstacle boxes below it, as they stand then,
// and keeps a crowd for the NavMeshAgents below it. A level that changes its ground after that
// keeps its first mesh, and a level that is moved after that keeps it where it was.
//
// The mesh lies in the surface's own space, so levels made from one template share one mesh
// wherever they stand: the navigation world keeps every mesh it built by its content, and a level
// whose ground and obstacles (seen from its root) and settings match one built before takes that
// mesh instead of building again. BuildMilliseconds says what the creation cost.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSource.h"

#include <memory>
#include <vector>

namespace platform {

class NavMeshSurface final : public Component {
public:
    NavMeshBuildSettings settings;  // settings, one field each

    template <class V>
    static void Fields(V& v, NavMeshSurface& c) {
        v("agentRadius", c.settings.agentRadius);
        v("agentHeight", c.settings.agentHeight);
        v("agentMaxClimb", c.settings.agentMaxClimb);
        v("agentMaxSlope", c.settings.agentMaxSlope);
        v("cellSize", c.settings.cellSize);
        v("cellHeight", c.settings.cellHeight);
    }
    void CheckData(DataIssues& issues) const;

    // Null when the build failed (it logged why) or has not run. The mesh, the crowd and their
    // points are in the surface's own space (ToWorld, ToSurface).
    const NavMesh* Mesh() const { return mesh_.get(); }
    NavCrowd* Crowd() const { return crowd_.get(); }
    // What making the mesh cost: the build, or finding it among those built before.
    double BuildMilliseconds() const { return buildMilliseconds_; }
    // The mesh came from the navigation world's store, built for an earlier surface.
    bool MeshWasShared() const { return meshWasShared_; }

    // Between the world and the mesh's space, as the surface stood when its mesh was made.
    Vec3 ToWorld(Vec3 onMesh) const { return Vec3{toWorld_ * Vec4{onMesh, 1}}; }
    Vec3 DirectionToWorld(Vec3 onMesh) const { return Vec3{toWorld_ * Vec4{onMesh, 0}}; }
    Vec3 ToSurface(Vec3 world) const { return Vec3{toSurface_ * Vec4{world, 1}}; }

    // How far the point lies, across the ground, outside the walkable area this mesh was built
    // from: the walkable boxes' footprints less the obstacles' (the agents' radius not taken
    // off). 0 on walkable ground.
    float DistanceOutsideWalkableArea(Vec3 point) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Build();

    std::vector<NavFootprint> walkable_;  // of the sources, as they stood at the build
    std::vector<NavFootprint> obstacles_;
    std::shared_ptr<const NavMesh> mesh_;  // before the crowd, which walks it
    std::unique_ptr<NavCrowd> crowd_;
    Mat4 toWorld_{1};
    Mat4 toSurface_{1};
    double buildMilliseconds_ = 0;
    bool meshWasShared_ = false;
};

}  // namespace platform
