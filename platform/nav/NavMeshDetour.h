// The Detour objects behind a NavMesh, for the module's own sources only (never included from a
// header: game code sees no third-party type).
#pragma once

#include "platform/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

namespace platform {

struct NavMesh::Detour {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;  // every polygon of the mesh, at cost one

    ~Detour() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    // The polygon nearest to the point and the point on it, looked for in growing boxes up to
    // MAXIMUM_SEARCH_DISTANCE away. Zero when none.
    dtPolyRef Nearest(const float* point, float* nearest) const;
};

}  // namespace platform
