// NavMesh: a navigation mesh built with Recast from triangles of walkable ground and of
// obstacles, and the queries the game asks of it (the nearest point on it, a path across it, its
// outline for the developer panel), all in the space its triangles were given in (its surface's
// own). Detour keeps the mesh; its types stay behind this header.
//
// Building voxelises the triangles, keeps what an agent of the settings' size can stand on, stays
// the agent's radius clear of obstacles and of drops, and turns the rest into convex polygons.
#pragma once

#include "platform/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct NavMeshBuildSettings {
    float agentRadius = 0.3f;     // world units kept clear of obstacles and edges
    float agentHeight = 1.0f;     // headroom an agent needs
    float agentMaxClimb = 0.2f;   // the highest step it walks up
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.1f;        // of the voxels across; the mesh follows obstacles to about this
    // Of the voxels upward. The mesh stands on the voxels' tops, so ground between two of them is
    // raised to the next; a power of two (1/32) keeps ground at whole or simple heights exact.
    float cellHeight = 1.0f / 32;
};

// Triangles in world space; each one walkable ground (where it faces up) or part of an obstacle.
struct NavMeshGeometry {
    std::vector<Vec3> vertices;
    std::vector<std::int32_t> triangles;  // three vertex indices each
    std::vector<bool> walkable;           // one per triangle

    // Adds a box given by its eight corners: bit 0 of the index picks +x, bit 1 +y, bit 2 +z.
    void AddBox(const Vec3 (&corners)[8], bool isWalkable);
    std::size_t TriangleCount() const { return walkable.size(); }
};

class NavMesh {
public:
    // How far around a point the nearest point on the mesh is looked for at most.
    static constexpr float MAXIMUM_SEARCH_DISTANCE = 64.0f;

    // Null with the reason in `error` when nothing walkable is left or Recast refuses.
    static std::unique_ptr<NavMesh> Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                          std::string& error);
    // The same for the same geometry and settings, and different otherwise: meshes built from
    // equal keys are equal.
    static std::string ContentKey(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshBuildSettings& Settings() const { return settings_; }
    std::int32_t PolygonCount() const;

    // The point of the mesh nearest to `point` (horizontally first, then in height), looked for
    // within MAXIMUM_SEARCH_DISTANCE; none when the mesh has nothing there.
    std::optional<Vec3> NearestPoint(Vec3 point) const;
    // The corners of the shortest path from the mesh point nearest `from` to the one nearest
    // `to`, both ends included. False when there is no path between them.
    bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;
    // The polygons' edges, two points each, for drawing the mesh over the level.
    void Outline(std::vector<Vec3>& lines) const;

    // Detour's own mesh and query, for the crowd (an opaque handle outside this module).
    struct Detour;
    Detour& Internals() const { return *detour_; }

private:
    NavMesh(NavMeshBuildSettings settings, std::unique_ptr<Detour> detour);

    NavMeshBuildSettings settings_;
    std::unique_ptr<Detour> detour_;
};

}  // namespace platform
