#include "presentation/WorldUIObjectBase.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

void WorldUIObjectBase::CheckData(platform::DataIssues& issues) const {
    if (!GetComponent<platform::RectTransform>()) issues.Error("", "a canvas element needs a RectTransform");
}

void WorldUIObjectBase::Awake() {
    rt = GetComponent<platform::RectTransform>();
    mainCamera = platform::Camera::Main(GetScene());
    parentCanvas = platform::Canvas::Of(GetGameObject());
}

void WorldUIObjectBase::SetPosition(Vec3 worldPosition) {
    if (rt) rt->SetAnchoredPosition(GetPosition(worldPosition));
}

Vec2 WorldUIObjectBase::GetPosition(Vec3 worldPosition) const {
    const platform::Camera* camera = mainCamera.Get();
    const platform::Canvas* canvas = parentCanvas.Get();
    if (!camera || !canvas) return rt ? rt->AnchoredPosition() : Vec2{0};

    const Vec2 pixels{static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
    const Vec3 projected = camera->WorldToScreenPoint(worldPosition);
    const Vec2 screen{projected.x, pixels.y - projected.y};  // counted from the bottom left, as the canvas is
    // A root canvas reads back its own size as its size delta; so does one without a rectangle.
    const Vec2 rect = canvas->Size();
    const auto* canvasRt = canvas->GetComponent<platform::RectTransform>();
    const Vec2 size = canvasRt ? canvasRt->SizeDelta() : rect;
    return screen * (rect / pixels) - size * 0.5f + worldPositionOffset;
}

void WorldUIObjectBase::StartTrailing(platform::TweenHandle& followTween,
                                      const platform::Ref<platform::Transform>& target) {
    followTween.Kill();
    followTween = {};
    if (!target || !rt) return;
    followTween = GetScene()
                      .Service<platform::TweenManager>()
                      .DoVec2([this] { return rt->AnchoredPosition(); },
                              [this](Vec2 position) { rt->SetAnchoredPosition(position); },
                              GetPosition(target->Position()), TRAIL_DURATION)
                      .SetLink(*this)
                      // Re-aimed after every step, from where the element now stands, so it never
                      // completes while the target lives.
                      .OnUpdate([this, &followTween, &target] {
                          if (target && rt)
                              followTween.ChangeValues(rt->AnchoredPosition(), GetPosition(target->Position()));
                      });
}

}  // namespace game
