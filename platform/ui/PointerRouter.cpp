/*
 * Finds the element under a screen point and takes one press, its drags and its release to it.
 * ElementAt walks the active root canvases from the bottom up and each tree depth first, so the
 * last match is the topmost. Press stores that element in pressed_; Move and Release use the
 * stored one, and Release searches again just to decide the click. data_ carries positions from
 * one event to the next, so each delta depends on the calls before it.
 */
#include "platform/ui/PointerRouter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <typeinfo>

namespace platform {
namespace {

// Canvases and their stacking are rarely deeper than this; deeper ones still work, compared by
// their top levels.
constexpr std::size_t MAX_COMPARED_DEPTH = 32;

// Searches linearly, and HierarchyPath calls it for each compared level; the sort comes here only
// for canvases with equal sortingOrder.
std::size_t SiblingIndex(const Transform& transform) {
    const Transform* parent = transform.Parent();
    if (parent) {
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            if (parent->GetChild(i) == &transform) return i;
        return 0;
    }
    // Roots stand in the order the scene made them.
    std::size_t index = 0;
    for (const auto& object : transform.GetGameObject().GetScene().Objects()) {
        if (&object->GetTransform() == &transform) return index;
        // Counts roots alone: with objects root A, its child B and root C, C gets index 1.
        if (!object->GetTransform().Parent()) ++index;
    }
    return index;
}

// The path of sibling indices from the root down to the transform (the root's first).
std::size_t HierarchyPath(const Transform& transform, std::array<std::size_t, MAX_COMPARED_DEPTH>& path) {
    std::size_t depth = 0;
    for (const Transform* t = &transform; t; t = t->Parent()) ++depth;
    // Parents are reached from the leaf upwards, so the depth is counted first and the path filled
    // from its end. At depth 34, levels 33 and 32 are skipped and 31 down to 0 are stored.
    std::size_t level = depth;
    for (const Transform* t = &transform; t; t = t->Parent())
        if (--level < MAX_COMPARED_DEPTH) path[level] = SiblingIndex(*t);
    return std::min(depth, MAX_COMPARED_DEPTH);
}

// Whether a comes before b in a depth-first walk of the scene (so lies beneath it).
bool HierarchyBefore(const Transform& a, const Transform& b) {
    std::array<std::size_t, MAX_COMPARED_DEPTH> pathA{};
    std::array<std::size_t, MAX_COMPARED_DEPTH> pathB{};
    const std::size_t depthA = HierarchyPath(a, pathA);
    const std::size_t depthB = HierarchyPath(b, pathB);
    // The first differing level decides: {0, 2, 1} comes before {0, 3}. If one path is a prefix of
    // the other, as {0, 2} is of {0, 2, 1}, the shorter one is the ancestor and lies beneath.
    for (std::size_t i = 0; i < std::min(depthA, depthB); ++i)
        if (pathA[i] != pathB[i]) return pathA[i] < pathB[i];
    return depthA < depthB;
}

template <class Handler, class Call>
void Deliver(GameObject& object, Call call) {
    // By index and re-checked: a handler may add components or deactivate the element.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
        // Fetched anew on each pass, because a handler that adds a component may make the list
        // reallocate.
        Component& component = *object.Components()[i];
        if (!component.Enabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(&component)) call(*handler);
    }
}

}  // namespace

PointerRouter::PointerRouter() {
    canvases_.reserve(8);
    roots_.reserve(8);
    kinds_.reserve(32);
}

// By the exact type, remembered by the address of its type_info: a failed dynamic_cast (or
// type_info comparison) compares type names, which a walk over every element cannot afford.
PointerRouter::Kind PointerRouter::KindOf(const Component& component) {
    const std::type_info& type = typeid(component);
    for (const auto& [known, kind] : kinds_)
        if (known == &type) return kind;
    Kind kind = Kind::Other;
    if (type == typeid(RectTransform)) {
        kind = Kind::Rect;
    } else if (type == typeid(Canvas)) {
        kind = Kind::Canvas;
    } else if (type == typeid(CanvasGroup)) {
        kind = Kind::Group;
    } else if (type != typeid(Transform)) {
        // The casts run once for each type, as the answer depends on the type alone and is
        // remembered below, Other included.
        const bool handler = dynamic_cast<const IPointerHandler*>(&component) != nullptr;
        const bool graphic = dynamic_cast<const Graphic*>(&component) != nullptr;
        kind = handler ? (graphic ? Kind::HandlerAndGraphic : Kind::Handler) : (graphic ? Kind::Graphic : Kind::Other);
    }
    kinds_.emplace_back(&type, kind);
    return kind;
}

PointerRouter::ElementInfo PointerRouter::Classify(const GameObject& object) {
    ElementInfo info;
    bool handler = false;
    bool graphics = false;
    bool raycastTarget = false;
    for (const auto& owned : object.Components()) {
        const Component& component = *owned;
        const Kind kind = KindOf(component);
        switch (kind) {
            case Kind::Rect:
                info.rect = static_cast<const RectTransform*>(&component);
                break;
            case Kind::Canvas:
                info.canvas = static_cast<const Canvas*>(&component);
                break;
            case Kind::Group:
                info.group = static_cast<const CanvasGroup*>(&component);
                break;
            default:
                break;
        }
        // Being disabled rules out handlers and graphics only. The rect, canvas and group were
        // recorded above in either state, and WalkElement tests the canvas's Enabled itself.
        if (!component.Enabled()) continue;
        if (kind == Kind::Handler || kind == Kind::HandlerAndGraphic) handler = true;
        if (kind == Kind::Graphic || kind == Kind::HandlerAndGraphic) {
            graphics = true;
            // Graphic derives from Component without virtual bases: a static_cast reaches it.
            raycastTarget = raycastTarget || static_cast<const Graphic&>(component).raycastTarget;
        }
    }
    // A handler without enabled graphics takes events by itself; with graphics, one raycast target
    // among them is enough.
    info.takesPointerEvents = handler && (!graphics || raycastTarget);
    return info;
}

void PointerRouter::AddCanvas(Canvas& canvas) {
    // Adding a canvas twice keeps one entry, so a single RemoveCanvas is enough to undo it.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void PointerRouter::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

// The result refers to roots_, which the next call refills, including the one ElementAt makes; a
// caller must not hold on to it across those.
const std::vector<Canvas*>& PointerRouter::SortedRootCanvases() {
    roots_.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->GetGameObject().ActiveInHierarchy() && canvas->IsRootCanvas()) roots_.push_back(canvas);
    std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return HierarchyBefore(a->GetTransform(), b->GetTransform());
    });
    return roots_;
}

GameObject* PointerRouter::ElementAt(Vec2 screen) {
    Walk walk;
    for (const Canvas* root : SortedRootCanvases()) {
        const GameObject& object = root->GetGameObject();
        const Transform* parent = object.GetTransform().Parent();
        // Groups above the root canvas still count, so their combined state is fetched here and
        // handed down; the walk itself starts at the canvas.
        const CanvasGroup::State above = parent ? CanvasGroup::StateAt(parent->GetGameObject()) : CanvasGroup::State{};
        // Converted again for each root, because each canvas has its own mapping from the screen.
        walk.point = root->ScreenToCanvas(screen);
        WalkElement(walk, object.GetTransform(), *root, RectTransform::RootLayout(object.GetScene().GetScreen(), root),
                    above);
    }
    return walk.found;
}

// Visits the subtree in stacking order, so the last element found under the point is on top.
void PointerRouter::WalkElement(Walk& walk, const Transform& transform, const Canvas& root,
                                const RectLayout& parentLayout, const CanvasGroup::State& parentGroups) {
    GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    const ElementInfo info = Classify(object);
    if (info.canvas && !info.canvas->Enabled()) return;
    const CanvasGroup::State groups = CanvasGroup::Combine(parentGroups, info.group);
    if (!groups.blocksRaycasts || groups.alpha <= 0) return;  // nothing below can take events either

    RectLayout layout = parentLayout;
    if (&object != &root.GetGameObject()) {
        // An object without a rect is never found itself, but passes its parent's layout on to its
        // children.
        if (info.rect) {
            layout = RectTransform::ChildLayout(parentLayout, *info.rect);
            if (info.takesPointerEvents && layout.CanvasRect().Contains(walk.point)) walk.found = &object;
        }
    } else if (info.takesPointerEvents) {
        walk.found = &object;  // a root canvas covers the whole screen
    }
    // Children are visited even when the point misses this rectangle, since they may reach outside
    // it. A match among them replaces this element, and a later sibling's match replaces an
    // earlier one's.
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        WalkElement(walk, *transform.GetChild(i), root, layout, groups);
}

void PointerRouter::Press(Vec2 screen) {
    data_ = PointerEventData{screen, screen, Vec2{0}};
    GameObject* element = ElementAt(screen);
    // Stored before delivery, so PressedElement already names the new element inside
    // OnPointerDown. A press that hits nothing stores null, and the moves and release after it
    // reach no element.
    pressed_ = element;
    if (element) Deliver<IPointerDownHandler>(*element, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void PointerRouter::Move(Vec2 screen) {
    // Updated before the early return, so positions stay current even when no drag is delivered. A
    // move from (10, 10) to (14, 9) gives a delta of (4, -1).
    data_.delta = screen - data_.position;
    data_.position = screen;
    GameObject* element = pressed_.Get();
    if (!element || data_.delta == Vec2{0}) return;
    Deliver<IDragHandler>(*element, [this](IDragHandler& h) { h.OnDrag(data_); });
}

void PointerRouter::Release(Vec2 screen) {
    data_.delta = screen - data_.position;
    data_.position = screen;
    GameObject* element = pressed_.Get();
    // Cleared before the handlers run, so a press made from inside one is not wiped out
    // afterwards.
    pressed_ = nullptr;
    if (!element) return;
    Deliver<IPointerUpHandler>(*element, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    // The up handlers may have changed the scene, so the element's activity and the hit test are
    // evaluated after them. An element that now lies on top at this point prevents the click.
    if (element->ActiveInHierarchy() && ElementAt(screen) == element)
        Deliver<IPointerClickHandler>(*element, [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
}

}  // namespace platform
