/*
 * Each frame EvaluateFill moves the fill image toward targetProgress and reports the amount to the
 * listeners. Separately, the two toggles change the scale or alpha of both images through the
 * shared Toggle helper, which takes one function for an immediate change and one that builds a
 * tween. Scale and alpha keep their own handles, so stopping one leaves the other running.
 */
#include "presentation/ProgressBarBase.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <array>

namespace game {

using platform::ColorRGBA;
using platform::Image;
using platform::TweenHandle;
using platform::Vec3;

void ProgressBarBase::CheckData(platform::DataIssues& issues) const {
    WorldUIObjectBase::CheckData(issues);
    if (!fillImage) issues.Error("fillImage", "no fill image given");
    if (!outlineImage) issues.Error("outlineImage", "no outline image given");
    if (!(fillSpeed >= 0)) issues.Error("fillSpeed", "expected a rate of 0 or more");
}

void ProgressBarBase::EvaluateFill() {
    Image* image = fillImage.Get();
    if (!image) return;
    float fill = targetProgress;
    if (useLerp) {
        const float current = image->FillAmount();
        // The factor is the share of the gap closed this frame: a fillSpeed of 5 over 0.02 s gives
        // 0.1, so 0.5 goes to 0.55 for a target of 1. The clamp keeps a long frame from
        // overshooting.
        fill = current + (targetProgress - current) * std::clamp(fillSpeed * GetTime().deltaTime, 0.0f, 1.0f);
    }
    image->SetFillAmount(fill);
    OnFillAmountChanged.Invoke(image->FillAmount());
}

// The inversion happens as the value is stored, 0.3 becoming 0.7, so a later change of
// invertProgress has no effect until the next call.
void ProgressBarBase::SetTargetProgress(float value) { targetProgress = invertProgress ? 1 - value : value; }

void ProgressBarBase::SetFillColour(ColorRGBA colour) {
    if (fillImage) fillImage->SetColor(colour);
}

// The target stays as it is, so the next EvaluateFill moves the fill from 1 back toward it.
void ProgressBarBase::ResetImageFill() {
    if (fillImage) fillImage->SetFillAmount(1);
}

template <class SetNow, class MakeTween>
void ProgressBarBase::Toggle(TweenHandle& running, float transitionDuration, SetNow setNow, MakeTween makeTween) {
    running.Kill();
    running = {};
    const std::array images{fillImage.Get(), outlineImage.Get()};
    if (transitionDuration <= 0) {
        for (Image* image : images)
            if (image) setNow(*image);
        return;
    }
    platform::SequenceHandle sequence = GetScene().Service<platform::TweenManager>().Sequence();
    bool first = true;
    for (Image* image : images) {
        if (!image) continue;
        const TweenHandle tween = makeTween(*image);
        // The first image present is appended and a second one joined to it, so the sequence also
        // works when only the outline is given.
        first ? sequence.Append(tween) : sequence.Join(tween);
        first = false;
    }
    running = sequence;
}

void ProgressBarBase::ToggleProgressBarScale(bool value, float transitionDuration) {
    const Vec3 end{value ? 1.0f : 0.0f};
    Toggle(
        toggleBarScaleTween, transitionDuration, [end](Image& image) { image.GetTransform().SetLocalScale(end); },
        [&](Image& image) {
            return GetScene().Service<platform::TweenManager>().DoScale(image.GetTransform(), end, transitionDuration);
        });
}

void ProgressBarBase::ToggleProgressBarAlpha(bool value, float transitionDuration) {
    const float end = value ? 1.0f : 0.0f;
    Toggle(
        toggleBarAlphaTween, transitionDuration,
        [end](Image& image) {
            // The colour is read back first so that only its alpha changes and a tint from
            // SetFillColour stays.
            ColorRGBA colour = image.Color();
            colour.a = end;
            image.SetColor(colour);
        },
        [&](Image& image) {
            Image* faded = &image;  // the tween dies with the image, by its link
            return GetScene()
                .Service<platform::TweenManager>()
                .DoFade([faded] { return faded->Color(); }, [faded](ColorRGBA colour) { faded->SetColor(colour); }, end,
                        transitionDuration)
                .SetLink(image);
        });
}

}  // namespace game
