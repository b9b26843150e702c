#include "platform/nav/NavMesh.h"

#include "platform/nav/NavMeshDetour.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// Polygons that agents may walk on carry this flag; the query filters include only them.
constexpr unsigned short WALKABLE_POLY_FLAG = 1;
// Convex polygons of up to this many corners (Detour's limit is six).
constexpr int VERTICES_PER_POLYGON = 6;
// Regions smaller than this many cells (an unreachable patch on top of something) are dropped;
// smaller ones next to larger ones merge into them.
constexpr int MINIMUM_REGION_CELLS = 8 * 8;
constexpr int MERGE_REGION_CELLS = 20 * 20;
// How far, in cells, contours may stray from the voxels' outline, and the longest edge (cells).
constexpr float MAXIMUM_SIMPLIFICATION_ERROR = 1.3f;
constexpr float MAXIMUM_EDGE_CELLS = 120.0f;
// Search nodes of the query: enough for a path across the largest level.
constexpr int QUERY_NODES = 4096;
// The first box the nearest point is looked for in, half its size; it doubles up to the maximum.
constexpr float FIRST_SEARCH_HALF_EXTENT = 0.5f;

// Recast's log goes into the error of a failed build.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) {}
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        errors.append(message, static_cast<std::size_t>(std::max(length, 0)));
    }
};

// Owns one of Recast's intermediate results.
template <class T, void (*Free)(T*)>
struct Owned {
    T* value;
    ~Owned() { Free(value); }
    T& operator*() const { return *value; }
    T* operator->() const { return value; }
};

// The height of the lowest corner of a walkable triangle an agent could stand on (one facing up
// no steeper than the slope, as Recast marks them); infinitely low when there is none.
float LowestGround(const NavMeshGeometry& geometry, float maxSlopeDegrees) {
    const float flattest = std::cos(glm::radians(maxSlopeDegrees));
    float lowest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < geometry.TriangleCount(); ++i) {
        if (!geometry.walkable[i]) continue;
        const Vec3& a = geometry.vertices[static_cast<std::size_t>(geometry.triangles[3 * i])];
        const Vec3& b = geometry.vertices[static_cast<std::size_t>(geometry.triangles[3 * i + 1])];
        const Vec3& c = geometry.vertices[static_cast<std::size_t>(geometry.triangles[3 * i + 2])];
        const Vec3 normal = glm::cross(b - a, c - a);
        const float length = glm::length(normal);
        if (!(length > 0) || normal.y / length <= flattest) continue;
        lowest = std::min({lowest, a.y, b.y, c.y});
    }
    return lowest == std::numeric_limits<float>::infinity() ? -lowest : lowest;
}

}  // namespace

void NavMeshGeometry::AddBox(const Vec3 (&corners)[8], bool isWalkable) {
    const auto first = static_cast<std::int32_t>(vertices.size());
    vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
    // Counter-clockwise seen from outside (Recast takes a face as facing up when it winds so seen
    // from above); corner bits: 1 +x, 2 +y, 4 +z.
    static constexpr std::int32_t FACES[12][3] = {
        {2, 6, 7}, {2, 7, 3},  // top
        {0, 1, 5}, {0, 5, 4},  // bottom
        {0, 2, 3}, {0, 3, 1},  // -z
        {4, 5, 7}, {4, 7, 6},  // +z
        {0, 4, 6}, {0, 6, 2},  // -x
        {1, 3, 7}, {1, 7, 5},  // +x
    };
    for (const auto& face : FACES) {
        for (const std::int32_t corner : face) triangles.push_back(first + corner);
        walkable.push_back(isWalkable);
    }
}

std::string NavMesh::ContentKey(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    std::string key;
    const auto append = [&key](const void* data, std::size_t size) {
        key.append(static_cast<const char*>(data), size);
    };
    const float fields[] = {settings.agentRadius,   settings.agentHeight, settings.agentMaxClimb,
                            settings.agentMaxSlope, settings.cellSize,    settings.cellHeight};
    append(fields, sizeof fields);
    append(geometry.vertices.data(), geometry.vertices.size() * sizeof(Vec3));
    append(geometry.triangles.data(), geometry.triangles.size() * sizeof(std::int32_t));
    for (const bool walkable : geometry.walkable) key.push_back(walkable ? 'w' : 'o');
    return key;
}

NavMesh::NavMesh(NavMeshBuildSettings settings, std::unique_ptr<Detour> detour)
    : settings_(settings), detour_(std::move(detour)) {}

NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                        std::string& error) {
    if (geometry.TriangleCount() == 0) {
        error = "there is no walkable ground under it";
        return nullptr;
    }
    BuildContext context;
    const float* vertices = &geometry.vertices[0].x;
    const int vertexCount = static_cast<int>(geometry.vertices.size());

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(MAXIMUM_EDGE_CELLS);
    config.maxSimplificationError = MAXIMUM_SIMPLIFICATION_ERROR;
    config.minRegionArea = MINIMUM_REGION_CELLS;
    config.mergeRegionArea = MERGE_REGION_CELLS;
    config.maxVertsPerPoly = VERTICES_PER_POLYGON;
    config.detailSampleDist = config.cs * 6;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
    // Nothing below the lowest ground an agent could stand on matters but as a drop, so the
    // voxels start a step and a voxel below it and the undersides of the ground are left out
    // (a level's ground is a box as wide as the level: voxelising its bottom cost as much as its
    // top). Voxels at whole multiples of the cell height from 0: ground at such a height is met
    // exactly.
    const float lowest = LowestGround(geometry, settings.agentMaxSlope);
    config.bmin[1] = std::max(config.bmin[1], lowest - settings.agentMaxClimb - config.ch);
    config.bmin[1] = std::floor(config.bmin[1] / config.ch) * config.ch;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
    if (!rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                             config.ch)) {
        error = fmt::format("the voxel grid of {}x{} cells could not be made", config.width, config.height);
        return nullptr;
    }
    // Ground first, obstacles after: where an obstacle's voxels join the ground's, the top span
    // takes the area of the triangle rasterised last, so an obstacle's footprint is never walkable.
    for (const bool pass : {true, false}) {
        std::vector<int> triangles;
        std::vector<unsigned char> areas;
        for (std::size_t i = 0; i < geometry.TriangleCount(); ++i) {
            if (geometry.walkable[i] != pass) continue;
            triangles.insert(triangles.end(), geometry.triangles.begin() + static_cast<std::ptrdiff_t>(3 * i),
                             geometry.triangles.begin() + static_cast<std::ptrdiff_t>(3 * i + 3));
        }
        const int count = static_cast<int>(triangles.size() / 3);
        areas.assign(static_cast<std::size_t>(count), RC_NULL_AREA);
        if (count == 0) continue;
        if (pass)
            rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, triangles.data(), count,
                                    areas.data());
        if (!rcRasterizeTriangles(&context, vertices, vertexCount, triangles.data(), areas.data(), count, *solid,
                                  config.walkableClimb)) {
            error = "Recast could not rasterise the geometry: " + context.errors;
            return nullptr;
        }
    }
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact{rcAllocCompactHeightfield()};
    Owned<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
    Owned<rcPolyMesh, rcFreePolyMesh> polygons{rcAllocPolyMesh()};
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *compact) || !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea) ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons) ||
        !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist, config.detailSampleMaxError,
                               *detail)) {
        error = "Recast could not build the mesh: " + context.errors;
        return nullptr;
    }
    if (polygons->npolys == 0) {
        error = "no walkable ground is left once obstacles and the agents' radius are taken off";
        return nullptr;
    }
    for (int i = 0; i < polygons->npolys; ++i)
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? WALKABLE_POLY_FLAG : 0;
    // A flat face rasterises into the voxel above it, so the polygons lie one voxel over the
    // ground, and Recast lifts its height detail one voxel more: both come down onto the ground.
    for (int i = 0; i < detail->nverts; ++i) detail->verts[3 * i + 1] -= 2 * config.ch;

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    std::copy_n(polygons->bmin, 3, params.bmin);
    std::copy_n(polygons->bmax, 3, params.bmax);
    params.bmin[1] -= config.ch;
    params.bmax[1] -= config.ch;
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error =
            fmt::format("Detour could not take the mesh ({} polygons, {} corners)", polygons->npolys, polygons->nverts);
        return nullptr;
    }

    auto detour = std::make_unique<Detour>();
    detour->mesh = dtAllocNavMesh();
    detour->query = dtAllocNavMeshQuery();
    if (dtStatusFailed(detour->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour could not load the mesh";
        return nullptr;
    }
    if (dtStatusFailed(detour->query->init(detour->mesh, QUERY_NODES))) {
        error = "Detour could not make the mesh's query";
        return nullptr;
    }
    detour->filter.setIncludeFlags(WALKABLE_POLY_FLAG);
    detour->filter.setExcludeFlags(0);
    return std::unique_ptr<NavMesh>(new NavMesh(settings, std::move(detour)));
}

dtPolyRef NavMesh::Detour::Nearest(const float* point, float* nearest) const {
    for (float half = FIRST_SEARCH_HALF_EXTENT; half <= MAXIMUM_SEARCH_DISTANCE; half *= 2) {
        // Height matters less than distance across: the box is as tall as it is wide.
        const float extents[3] = {half, half, half};
        dtPolyRef ref = 0;
        if (dtStatusSucceed(query->findNearestPoly(point, extents, &filter, &ref, nearest)) && ref != 0) return ref;
    }
    return 0;
}

std::int32_t NavMesh::PolygonCount() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(detour_->mesh)->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

std::optional<Vec3> NavMesh::NearestPoint(Vec3 point) const {
    Vec3 nearest{0};
    if (detour_->Nearest(&point.x, &nearest.x) == 0) return std::nullopt;
    return nearest;
}

bool NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    Vec3 start{0}, end{0};
    const dtPolyRef startRef = detour_->Nearest(&from.x, &start.x);
    const dtPolyRef endRef = detour_->Nearest(&to.x, &end.x);
    if (startRef == 0 || endRef == 0) return false;
    constexpr int MAXIMUM_POLYGONS = 512;
    dtPolyRef path[MAXIMUM_POLYGONS];
    int pathCount = 0;
    if (dtStatusFailed(detour_->query->findPath(startRef, endRef, &start.x, &end.x, &detour_->filter, path, &pathCount,
                                                MAXIMUM_POLYGONS)) ||
        pathCount == 0 || path[pathCount - 1] != endRef)
        return false;
    Vec3 straight[MAXIMUM_POLYGONS];
    int straightCount = 0;
    if (dtStatusFailed(detour_->query->findStraightPath(&start.x, &end.x, path, pathCount, &straight[0].x, nullptr,
                                                        nullptr, &straightCount, MAXIMUM_POLYGONS)))
        return false;
    corners.assign(straight, straight + straightCount);
    return true;
}

void NavMesh::Outline(std::vector<Vec3>& lines) const {
    lines.clear();
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(detour_->mesh)->getTile(0);
    if (!tile || !tile->header) return;
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        for (int j = 0; j < poly.vertCount; ++j) {
            const float* a = &tile->verts[poly.verts[j] * 3];
            const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
            lines.push_back({a[0], a[1], a[2]});
            lines.push_back({b[0], b[1], b[2]});
        }
    }
}

}  // namespace platform
