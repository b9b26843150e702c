// WorldUIObjectBase: a canvas element that stands over a point of the world (a bar over the
// saucer or an animal, a popup over a collected cash block). It turns a world position into an
// anchored position on its canvas, for an element anchored at the centre of a root canvas, and
// can trail a moving world object with a tween that keeps re-aiming itself.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

class WorldUIObjectBase : public platform::Component {
public:
    // Canvas units added to every computed position (a bar sits above its animal, say).
    platform::Vec2 worldPositionOffset{0};

    template <class V>
    static void Fields(V& v, WorldUIObjectBase& c) {
        v("worldPositionOffset", c.worldPositionOffset);
    }
    void CheckData(platform::DataIssues& issues) const;

    // Moves the element to the canvas position of the world point.
    void SetPosition(platform::Vec3 worldPosition);
    // The canvas position of the world point, offset included; the element does not move. Without
    // a main camera or a canvas there is nothing to measure against, and the answer is where the
    // element stands. Points behind the camera give positions that mean nothing.
    platform::Vec2 GetPosition(platform::Vec3 worldPosition) const;
    void SetWorldPositionOffset(platform::Vec2 offset) { worldPositionOffset = offset; }

protected:
    WorldUIObjectBase() = default;

    // Looks up the element's rectangle, the main camera and the canvas. Subclasses that override
    // it call it first.
    void Awake() override;

    // Starts `followTween` (killing the one it held) trailing `target`: each frame the element
    // covers the eased share of one frame (out of TRAIL_DURATION) of its way to the target's
    // canvas position, so it lags behind a moving target and settles on a still one. Both
    // arguments are members of the subclass and live as long as the tween, which dies with it.
    void StartTrailing(platform::TweenHandle& followTween, const platform::Ref<platform::Transform>& target);

    platform::Ref<platform::RectTransform> rt;
    platform::Ref<platform::Camera> mainCamera;
    // The nearest canvas on the element or above it; its size stands for the canvas rectangle.
    platform::Ref<platform::Canvas> parentCanvas;

private:
    static constexpr float TRAIL_DURATION = 1;  // seconds
};

}  // namespace game
