/*
 * Works out how a canvas tree maps to the screen. Scale, camera and coordinate conversions read
 * the settings of the topmost canvas, found by walking the parents on each call, so nothing is
 * cached here and a changed screen or hierarchy shows at once. Enabling and disabling a canvas
 * keep the input router's list in step.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace platform {

void Canvas::CheckData(DataIssues& issues) const {
    // Written as a negation so that NaN, which fails every such comparison, is reported too.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0))
        issues.Error("referenceResolution", "expected a width and a height above 0");
    if (!(matchWidthOrHeight >= 0 && matchWidthOrHeight <= 1))
        issues.Error("matchWidthOrHeight", "expected a value from 0 to 1");
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    const Screen& screen = GetScene().GetScreen();
    // A 2160x1920 screen against a 1080x1920 reference gives 1 by width and 0 by height; a match
    // of 0.5 then yields 2^0.5, about 1.41. The logarithms need sides above 0.
    const float byWidth = std::log2(static_cast<float>(screen.width) / root.referenceResolution.x);
    const float byHeight = std::log2(static_cast<float>(screen.height) / root.referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * root.matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
    if (IsRootCanvas()) return GetScene().GetScreen().Size() / ScaleFactor();
    return RectTransform::LayoutOf(GetGameObject()).rect.Size();
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    return !parent || !Of(parent->GetGameObject());
}

Canvas& Canvas::RootCanvas() { return const_cast<Canvas&>(static_cast<const Canvas*>(this)->RootCanvas()); }

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    // No early stop: the last canvas met is the topmost, whereas Of returns the first.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (const Canvas* above = t->GetGameObject().GetComponent<Canvas>()) root = above;
    return *root;
}

Camera* Canvas::GetCamera() const {
    const Canvas& root = RootCanvas();
    return root.renderMode == RenderMode::ScreenSpaceCamera ? root.worldCamera.Get() : nullptr;
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    const float scale = ScaleFactor();
    // The flip comes before the division because the height is in pixels: at scale 2 and height
    // 1920, (200, 1720) becomes (100, 100).
    return {screen.x / scale, (static_cast<float>(GetScene().GetScreen().height) - screen.y) / scale};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
    const float scale = ScaleFactor();
    return {canvas.x * scale, static_cast<float>(GetScene().GetScreen().height) - canvas.y * scale};
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (Canvas* canvas = t->GetGameObject().GetComponent<Canvas>()) return canvas;
    return nullptr;
}

void Canvas::OnEnable() { GetScene().Service<Input>().Router().AddCanvas(*this); }

void Canvas::OnDisable() { GetScene().Service<Input>().Router().RemoveCanvas(*this); }

REGISTER_COMPONENT(Canvas);

}  // namespace platform
