// LevelBounds: the ground a level stands on, as a rectangle of its root's x-z plane (the pens and
// the fences around them). The camera keeps its view within it (CameraBoundsController).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace game {

// A rectangle on the ground (x-z), in world units.
struct GroundRect {
    platform::Vec2 min{0};
    platform::Vec2 max{0};

    bool Contains(platform::Vec2 point, float margin = 0) const {
        return point.x >= min.x - margin && point.x <= max.x + margin && point.y >= min.y - margin &&
               point.y <= max.y + margin;
    }
};

class LevelBounds final : public platform::Component {
public:
    platform::Vec2 center{0};    // in the root's x-z plane
    platform::Vec2 size{20, 20};  // along x and z

    template <class V>
    static void Fields(V& v, LevelBounds& c) {
        v("center", c.center);
        v("size", c.size);
    }
    void CheckData(platform::DataIssues& issues) const;

    // Where the rectangle lies in the world now (the root is only moved along the ground).
    GroundRect WorldRect() const;
};

}  // namespace game
