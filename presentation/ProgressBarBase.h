// ProgressBarBase: a world-anchored bar whose fill eases toward a target value every frame, and
// which can scale or fade its two images (the fill and the body) in and out. The fill image's
// fill amount is the bar's displayed progress; subclasses hear every evaluation of it.
#pragma once

#include "platform/core/Callback.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Image.h"
#include "presentation/WorldUIObjectBase.h"

namespace game {

class ProgressBarBase : public WorldUIObjectBase {
public:
    platform::Ref<platform::Image> fillImage;     // its fill amount shows the progress
    platform::Ref<platform::Image> outlineImage;  // the bar's body
    float fillSpeed = 1;                          // per second, for the eased fill
    bool useLerp = true;                          // ease toward the target; false jumps there
    bool invertProgress = false;                  // show 1 - progress
    float targetProgress = 1;

    template <class V>
    static void Fields(V& v, ProgressBarBase& c) {
        WorldUIObjectBase::Fields(v, c);
        v("fillImage", c.fillImage);
        v("outlineImage", c.outlineImage);
        v("fillSpeed", c.fillSpeed);
        v("useLerp", c.useLerp);
        v("invertProgress", c.invertProgress);
        v("targetProgress", c.targetProgress);
    }
    void CheckData(platform::DataIssues& issues) const;

    void SetTargetProgress(float value);
    void SetFillColour(platform::ColorRGBA colour);
    // Scales both images to 1 (shown) or 0 (hidden) over the duration, from where they stand: a
    // toggle still running is stopped first, where it is. A duration of 0 acts at once.
    void ToggleProgressBarScale(bool value, float transitionDuration);
    // The same with the alpha of both images' colours.
    void ToggleProgressBarAlpha(bool value, float transitionDuration);
    void ResetImageFill();

protected:
    ProgressBarBase() = default;

    // The eased fill, every frame.
    void Update() override { EvaluateFill(); }
    // Moves the fill amount toward the target by this frame's share and tells the listeners.
    void EvaluateFill();

    // Called after every evaluation with the fill amount as the image stores it.
    platform::Event<float> OnFillAmountChanged;

private:
    // Stops `running` where it stands, then either applies `setNow` to both images at once or
    // runs the tweens `makeTween` makes for them side by side, kept in `running`.
    template <class SetNow, class MakeTween>
    void Toggle(platform::TweenHandle& running, float transitionDuration, SetNow setNow, MakeTween makeTween);

    platform::TweenHandle toggleBarAlphaTween;
    platform::TweenHandle toggleBarScaleTween;
};

}  // namespace game
