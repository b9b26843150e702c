// NavMeshSurface: the navigation mesh of a level, on the level's root. When it is created it
// builds the mesh from the NavMeshWalkable and NavMeshObstacle boxes below it, as they stand then,
// and keeps a crowd for the NavMeshAgents below it. A level that changes its ground after that
// keeps its first mesh.
//
// The build runs inside the level's creation; BuildMilliseconds says what it cost.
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

    // Null when the build failed (it logged why) or has not run.
    const NavMesh* Mesh() const { return mesh_.get(); }
    NavCrowd* Crowd() const { return crowd_.get(); }
    double BuildMilliseconds() const { return buildMilliseconds_; }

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
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    double buildMilliseconds_ = 0;
};

}  // namespace platform
