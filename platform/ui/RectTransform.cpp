/*
 * Derives an element's layout from its anchors, pivot and size by walking up the parents, then
 * converts between element, canvas and screen space. LayoutOf recurses to the nearest root canvas,
 * or to the bare screen, and builds back down with ChildLayout; nothing is cached, so each query
 * repeats the walk. On a root canvas's own object the getters answer from the canvas instead of
 * the stored fields.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
Vec2 RectLayout::FromCanvas(Vec2 canvas) const {
    // Undoes ToCanvas in reverse order: the move, the turn, then the scale.
    const Vec2 turned = Turn(canvas - offset, -rotation);
    // A zero scale folds the element to its pivot; every canvas point maps there.
    return {scale.x != 0 ? turned.x / scale.x : 0, scale.y != 0 ? turned.y / scale.y : 0};
}

Rect RectLayout::CanvasRect() const {
    const Vec2 min = rect.Min();
    const Vec2 max = rect.Max();
    // Once turned, any corner can be the extreme one, so all four are mapped: 100 by 50 turned a
    // quarter gives 50 by 100.
    Vec2 low = ToCanvas(min);
    Vec2 high = low;
    for (const Vec2 corner : {Vec2{max.x, min.y}, max, Vec2{min.x, max.y}}) {
        const Vec2 point = ToCanvas(corner);
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

namespace {

// The turn of a local rotation about the screen's axis (z), in radians: where it takes the x axis.
float TurnAboutScreenAxis(const Quat& rotation) {
    const Vec3 x = rotation * Vec3{1, 0, 0};
    return std::atan2(x.y, x.x);
}

}  // namespace

// A canvas that is not a root gives null, so its rectangle is laid out like any other element's.
const Canvas* RectTransform::DrivingCanvas() const {
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

Vec2 RectTransform::AnchoredPosition() const {
    if (const Canvas* canvas = DrivingCanvas()) return canvas->Size() * 0.5f;
    return anchoredPosition_;
}
// While a root canvas drives the rectangle, the value is stored but the getter hides it. The
// setters of size, pivot and anchors work alike.
void RectTransform::SetAnchoredPosition(Vec2 position) { anchoredPosition_ = position; }

Vec2 RectTransform::SizeDelta() const {
    if (const Canvas* canvas = DrivingCanvas()) return canvas->Size();
    return sizeDelta_;
}
void RectTransform::SetSizeDelta(Vec2 size) { sizeDelta_ = size; }

Vec2 RectTransform::Pivot() const { return DrivingCanvas() ? Vec2{0.5f} : pivot_; }
void RectTransform::SetPivot(Vec2 pivot) { pivot_ = pivot; }

Vec2 RectTransform::AnchorMin() const { return DrivingCanvas() ? Vec2{0} : anchorMin_; }
void RectTransform::SetAnchorMin(Vec2 anchor) { anchorMin_ = anchor; }

Vec2 RectTransform::AnchorMax() const { return DrivingCanvas() ? Vec2{0} : anchorMax_; }
void RectTransform::SetAnchorMax(Vec2 anchor) { anchorMax_ = anchor; }

Vec3 RectTransform::LocalScale() const { return GetTransform().LocalScale(); }
void RectTransform::SetLocalScale(Vec3 scale) { GetTransform().SetLocalScale(scale); }

Rect RectTransform::ScreenRect() const {
    const Canvas* canvas = GetCanvas();
    // The layout is in the root canvas's space even under a nested canvas, so the scale must come
    // from the root.
    return CanvasToScreen(GetScene().GetScreen(), canvas ? &canvas->RootCanvas() : nullptr, Layout().CanvasRect());
}

Vec2 RectTransform::ScreenPosition() const {
    const Vec2 pivot = Layout().ToCanvas(Vec2{0});
    const Canvas* canvas = GetCanvas();
    if (!canvas) return {pivot.x, static_cast<float>(GetScene().GetScreen().height) - pivot.y};
    return canvas->CanvasToScreen(pivot);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    const Canvas* canvas = GetCanvas();
    const Vec2 point = canvas ? canvas->ScreenToCanvas(screen)
                              : Vec2{screen.x, static_cast<float>(GetScene().GetScreen().height) - screen.y};
    return Layout().FromCanvas(point);
}

Canvas* RectTransform::GetCanvas() const { return Canvas::Of(GetGameObject()); }

RectLayout RectTransform::LayoutOf(const GameObject& object) {
    const Screen& screen = object.GetScene().GetScreen();
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return RootLayout(screen, canvas);
    const Transform* parent = object.GetTransform().Parent();
    const RectLayout parentLayout = parent ? LayoutOf(parent->GetGameObject()) : RootLayout(screen, nullptr);
    const RectTransform* own = object.GetComponent<RectTransform>();
    return own ? ChildLayout(parentLayout, *own) : parentLayout;
}

RectLayout RectTransform::RootLayout(const Screen& screen, const Canvas* canvas) {
    const Vec2 size = canvas ? canvas->Size() : screen.Size();
    // The pivot is the centre: 1920 by 1080 starts at -960, -540, and the offset 960, 540 brings
    // its bottom left to 0, 0. The Transform's scale and rotation are left out.
    return {Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, Vec2{1}, size * 0.5f};
}

std::pair<Vec2, Vec2> RectTransform::AnchorCorners(const Rect& parentRect) const {
    // The origin is the parent's pivot, so fractions count from Min: a parent 400 wide with a
    // centred pivot starts at -200, and an anchor of 0.25 lies at -100.
    return {parentRect.Min() + anchorMin_ * parentRect.Size(), parentRect.Min() + anchorMax_ * parentRect.Size()};
}

Vec2 RectTransform::AnchoredPositionAt(Vec2 canvasPoint) const {
    if (DrivingCanvas()) return AnchoredPosition();  // a root canvas stays where its screen puts it
    const Transform* parent = GetTransform().Parent();
    const RectLayout parentLayout =
        parent ? LayoutOf(parent->GetGameObject()) : RootLayout(GetScene().GetScreen(), nullptr);
    const auto [anchorLow, anchorHigh] = AnchorCorners(parentLayout.rect);
    // Solves ChildLayout's pivotInParent for the anchored position, so both must use the same
    // reference point.
    return parentLayout.FromCanvas(canvasPoint) - (anchorLow + (anchorHigh - anchorLow) * pivot_);
}

RectLayout RectTransform::ChildLayout(const RectLayout& parent, const RectTransform& child) {
    const auto [anchorLow, anchorHigh] = child.AnchorCorners(parent.rect);
    // Anchors 0 and 1 in a parent 400 wide with a sizeDelta of -20 give 380; equal anchors leave
    // sizeDelta as the whole size.
    const Vec2 size = anchorHigh - anchorLow + child.sizeDelta_;
    const Vec2 pivotInParent = anchorLow + (anchorHigh - anchorLow) * child.pivot_ + child.anchoredPosition_;
    const Transform& transform = child.GetTransform();
    const Vec3 scale = transform.LocalScale();
    // The child's own scale enters the scale but not the offset, so scaling leaves its pivot in
    // place.
    return {Rect{-child.pivot_.x * size.x, -child.pivot_.y * size.y, size.x, size.y},
            parent.scale * Vec2{scale.x, scale.y}, parent.ToCanvas(pivotInParent),
            parent.rotation + TurnAboutScreenAxis(transform.LocalRotation())};
}

Rect RectTransform::CanvasToScreen(const Screen& screen, const Canvas* rootCanvas, const Rect& canvasRect) {
    const float scale = rootCanvas ? rootCanvas->ScaleFactor() : 1.0f;
    const float screenHeight = static_cast<float>(screen.height);
    // The canvas's top edge becomes the smallest y: with screen height 1080 and scale 2, y 100 and
    // height 50 give 1080 - 150 * 2 = 780.
    return {canvasRect.x * scale, screenHeight - (canvasRect.y + canvasRect.height) * scale, canvasRect.width * scale,
            canvasRect.height * scale};
}

REGISTER_COMPONENT(RectTransform);

}  // namespace platform
