// Rect: an axis-aligned rectangle, its corner with the smallest coordinates plus its size. On a
// canvas (y up) that corner is the bottom left; on the screen (pixels, y down) the top left.
#pragma once

#include "platform/core/Math.h"

namespace platform {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included; a rectangle without area contains nothing, so an element scaled to zero
    // is never under the pointer.
    bool Contains(Vec2 point) const {
        return width > 0 && height > 0 && point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
