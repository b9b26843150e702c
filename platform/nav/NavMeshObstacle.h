// NavMeshObstacle: marks its object's box as solid for the navigation mesh (a fence, the
// recycler): no walkable ground is left under or on it, and agents keep their radius away from it
// (NavMeshSource says which box).
#pragma once

#include "platform/nav/NavMeshSource.h"

namespace platform {

class NavMeshObstacle final : public NavMeshSource {
public:
    template <class V>
    static void Fields(V& v, NavMeshObstacle& c) {
        SourceFields(v, c);
    }
};

}  // namespace platform
