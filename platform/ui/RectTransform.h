// RectTransform: the rectangle of a user-interface element, laid out inside the rectangle of its
// parent element (or of the canvas). The anchors are fractions of the parent's rectangle (0,0
// its bottom left, 1,1 its top right); the element's pivot sits at the anchors' reference point
// plus anchoredPosition, and the element is as large as the span of its anchors plus sizeDelta.
// The scale is its Transform's local scale (so tweens of scale act on the layout), and the turn
// of its Transform's local rotation about the screen's axis turns the element about its pivot
// (so tweens of rotation show); the Transform's position plays no part on a canvas.
//
// The RectTransform of a root canvas's own object is driven by the canvas: it covers the canvas,
// reads back anchors 0, pivot 0.5, the canvas's size as sizeDelta, and ignores writes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

#include <utility>

namespace platform {

class Canvas;
struct Screen;

// Where an element lies: its rectangle in its own space (canvas units, origin at its pivot) and
// the mapping of that space into its root canvas's space (canvas units, origin bottom left):
// scaled, turned about the pivot, then moved. The turns of nested elements add up; a turned
// child of an element scaled unevenly keeps its own shape (the skew is dropped).
struct RectLayout {
    Rect rect;
    Vec2 scale{1};
    Vec2 offset{0};
    float rotation = 0;  // radians, counter-clockwise

    Vec2 ToCanvas(Vec2 local) const { return Turn(local * scale, rotation) + offset; }
    Vec2 FromCanvas(Vec2 canvas) const;
    // The smallest upright rectangle around the element in the root canvas's space (what
    // pointers hit).
    Rect CanvasRect() const;
};

class RectTransform final : public Component {
public:
    template <class V>
    static void Fields(V& v, RectTransform& c) {
        v("anchoredPosition", c.anchoredPosition_);
        v("sizeDelta", c.sizeDelta_);
        v("pivot", c.pivot_);
        v("anchorMin", c.anchorMin_);
        v("anchorMax", c.anchorMax_);
    }

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    Vec2 SizeDelta() const;
    void SetSizeDelta(Vec2 size);
    Vec2 Pivot() const;
    void SetPivot(Vec2 pivot);
    Vec2 AnchorMin() const;
    void SetAnchorMin(Vec2 anchor);
    Vec2 AnchorMax() const;
    void SetAnchorMax(Vec2 anchor);
    Vec3 LocalScale() const;
    void SetLocalScale(Vec3 scale);

    // The rectangle in the element's own space: x, y = -pivot x size, then the size.
    Rect LocalRect() const { return Layout().rect; }
    RectLayout Layout() const { return LayoutOf(GetGameObject()); }
    // The rectangle in screen pixels (x, y its top left corner).
    Rect ScreenRect() const;
    // The pivot in screen pixels.
    Vec2 ScreenPosition() const;
    bool ContainsScreenPoint(Vec2 screen) const { return ScreenRect().Contains(screen); }
    // A screen point in the element's own space (canvas units, origin at the pivot, y up).
    Vec2 ScreenToLocal(Vec2 screen) const;
    // The nearest canvas on this element or above it, or null.
    Canvas* GetCanvas() const;
    // The anchored position that would put the pivot at a point of the root canvas's space (the
    // element's scale and size play no part).
    Vec2 AnchoredPositionAt(Vec2 canvasPoint) const;

    // The layout of any object: a root canvas covers its canvas; an element lays out in its
    // parent's layout; an object without a RectTransform takes its parent's layout as it is.
    // Outside any canvas the parent of the topmost object is the screen at one unit a pixel.
    static RectLayout LayoutOf(const GameObject& object);
    // The layout of a root canvas (or of the bare screen, with none).
    static RectLayout RootLayout(const Screen& screen, const Canvas* canvas);
    // The layout of `child` inside a parent laid out as `parent`.
    static RectLayout ChildLayout(const RectLayout& parent, const RectTransform& child);
    // From the root canvas's space to screen pixels (no canvas: one unit a pixel).
    static Rect CanvasToScreen(const Screen& screen, const Canvas* rootCanvas, const Rect& canvasRect);

private:
    // The root canvas on this same object, which drives this rectangle; else null.
    const Canvas* DrivingCanvas() const;
    // The corners of the anchors in the parent's rectangle: the lowest, the highest.
    std::pair<Vec2, Vec2> AnchorCorners(const Rect& parentRect) const;

    Vec2 anchoredPosition_{0};
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
};

}  // namespace platform
