// NavMeshWalkable: marks its object's box as ground the navigation mesh covers: the box's upward
// faces, where no obstacle stands, become walkable (NavMeshSource says which box).
#pragma once

#include "platform/nav/NavMeshSource.h"

namespace platform {

class NavMeshWalkable final : public NavMeshSource {
public:
    template <class V>
    static void Fields(V& v, NavMeshWalkable& c) {
        SourceFields(v, c);
    }
};

}  // namespace platform
