// Building a navigation mesh from boxes alone (no scene): a platform's edge is kept the agents'
// radius clear where the ground beyond it drops away, wherever the lower ground lies or whether
// there is any, and a path leads down a step an agent can climb.
#include "platform/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::NavMesh;
using platform::NavMeshGeometry;
using platform::Vec3;

// A box from `low` to `high`, corners as NavMeshGeometry::AddBox takes them.
void AddBox(NavMeshGeometry& geometry, Vec3 low, Vec3 high, bool walkable) {
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z};
    geometry.AddBox(corners, walkable);
}

// The largest x the mesh reaches at the given height.
float EastEdgeAt(const NavMesh& mesh, float height) {
    std::vector<Vec3> lines;
    mesh.Outline(lines);
    float east = -1e9f;
    for (const Vec3& point : lines)
        if (std::abs(point.y - height) < 0.05f) east = std::max(east, point.x);
    return east;
}

struct LowerGround {
    const char* name;
    std::optional<float> top;  // the lower ground's top east of the platform, none for nothing
    bool meshRunsOn;           // whether an agent walks down onto it
};

// A 4x4 platform, its top at 1 and its east edge at x = 2; east of it (x from 2 to 6) the lower
// ground, if any. Agents of radius 0.3 climb 0.2.
TEST(NavMeshBuild, APlatformsEdgeIsClearOfADropAndOpenOverAStep) {
    const LowerGround cases[] = {
        {"nothing below", std::nullopt, false},
        {"ground far below", -3.0f, false},
        {"ground more than a step below", 0.5f, false},
        {"ground a step below", 0.875f, true},
    };
    const platform::NavMeshBuildSettings settings{};
    for (const LowerGround& lower : cases) {
        SCOPED_TRACE(lower.name);
        NavMeshGeometry geometry;
        AddBox(geometry, {-2, 0, -2}, {2, 1, 2}, true);
        if (lower.top) AddBox(geometry, {2, *lower.top - 1, -2}, {6, *lower.top, 2}, true);
        std::string error;
        const auto mesh = NavMesh::Build(geometry, settings, error);
        ASSERT_NE(mesh, nullptr) << error;
        const float platformEdge = EastEdgeAt(*mesh, 1);
        std::vector<Vec3> corners;
        const bool downward = lower.top && mesh->FindPath({0, 1, 0}, {5, *lower.top, 0}, corners) &&
                              std::abs(corners.back().y - *lower.top) < 0.05f;
        EXPECT_EQ(downward, lower.meshRunsOn);
        if (!lower.meshRunsOn) {
            EXPECT_NEAR(platformEdge, 2 - settings.agentRadius, 0.15f) << "the edge over the drop is not kept clear";
        }
    }
}

}  // namespace
