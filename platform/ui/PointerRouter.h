// PointerRouter: takes the pointer's press, drags and release to canvas elements.
//
// Which element takes a press: the topmost element under the pointer that takes pointer events.
// Stacking: root canvases by sortingOrder, then by hierarchy order; within a canvas, later
// siblings lie over earlier ones and children over their parent. An element takes pointer events
// when one of its enabled components implements a pointer-handler interface (PointerEvents.h),
// and takes none when
//   - it is inactive, or its canvas (or a nested canvas above it) is disabled;
//   - a canvas group on it or above it does not block raycasts, or makes its alpha 0;
//   - it carries graphics and none of them is a raycast target;
//   - its rectangle has no area (scaled to zero, say).
// Elements that take no pointer events are transparent: the press reaches what lies beneath.
//
// The element that took the press gets every drag and the release, wherever the pointer goes,
// as long as it stays active; a click (IPointerClickHandler) follows the release when the
// element that took the press is also the one under the pointer at the release.
//
// NOTE: one pointer only; a second finger is not tracked.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace platform {

class Canvas;
class Component;
class GameObject;
class Transform;

class PointerRouter {
public:
    PointerRouter();

    // Canvases join while enabled; Canvas calls these.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // The topmost element at the screen point that takes pointer events, or null.
    GameObject* ElementAt(Vec2 screen);
    // The active root canvases, bottom first: the order the window draws them in.
    const std::vector<Canvas*>& SortedRootCanvases();
    // The element that took the current press, while it is still reachable.
    GameObject* PressedElement() const { return pressed_.Get(); }

    void Press(Vec2 screen);
    void Move(Vec2 screen);
    void Release(Vec2 screen);

private:
    struct Walk {
        Vec2 point{0};  // in the space of the root canvas being walked
        GameObject* found = nullptr;
    };
    enum class Kind { Other, Rect, Canvas, Group, Graphic, Handler, HandlerAndGraphic };
    // What the walk needs to know of an object, found in one pass over its components.
    struct ElementInfo {
        const RectTransform* rect = nullptr;
        const Canvas* canvas = nullptr;
        const CanvasGroup* group = nullptr;
        bool takesPointerEvents = false;
    };
    Kind KindOf(const Component& component);
    ElementInfo Classify(const GameObject& object);
    void WalkElement(Walk& walk, const Transform& transform, const Canvas& root, const RectLayout& parentLayout,
                     const CanvasGroup::State& parentGroups);

    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> roots_;  // reused by SortedRootCanvases
    std::vector<std::pair<const std::type_info*, Kind>> kinds_;
    Ref<GameObject> pressed_;
    PointerEventData data_;
};

}  // namespace platform
