/*
 * Drives the fill amount of an image toward targetProgress with one of two routines. SetFillRate
 * stores the target and Fill then starts a routine with a copy of it, so the target has to be set
 * first. Both starters stop the routine held in fillRoutine, which keeps two fills from writing to
 * the same image. Either routine ends by itself once the image is gone.
 */
#include "core/ui/UI_ProgressBarController.h"

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace D_Framework {

void UI_ProgressBarController::CheckData(platform::DataIssues& issues) const {
    if (!fillImage) issues.Error("fillImage", "no image given");
    if (fillSpeed < 0) issues.Error("fillSpeed", "must not be negative");
}

void UI_ProgressBarController::SetFillRate(float completion, bool forceFill) {
    // A fill already under way keeps the target it was started with; the new value counts from the
    // next Fill.
    targetProgress = completion;
    if (forceFill && fillImage) fillImage->SetFillAmount(completion);
}

void UI_ProgressBarController::Fill(bool overTime, float duration, EasingFunctionType easingFunctionType) {
    if (overTime)
        StartFillOverTimeRoutine(duration, easingFunctionType);
    else
        StartFillRoutine();
}

void UI_ProgressBarController::StartFillRoutine() {
    StopCoroutine(fillRoutine);
    fillRoutine = StartCoroutine(FillRoutine(targetProgress));
}

void UI_ProgressBarController::StartFillOverTimeRoutine(float duration, EasingFunctionType easingFunctionType) {
    StopCoroutine(fillRoutine);
    fillRoutine = StartCoroutine(FillOverTimeRoutine(targetProgress, duration, easingFunctionType));
}

platform::Routine UI_ProgressBarController::FillRoutine(float _targetProgress) {
    while (fillImage) {
        const float fill = fillImage->FillAmount();
        if (std::abs(_targetProgress - fill) <= FILL_PRECISION_DELTA) co_return;  // left within reach of the target
        // Each frame covers a share of the remaining way, so the bar slows as it nears the target:
        // with fillSpeed 2 and frames of 0.1 seconds, 0 toward 1 goes to 0.2, then 0.36. The clamp
        // prevents a long frame from overshooting.
        fillImage->SetFillAmount(fill +
                                 (_targetProgress - fill) * std::clamp(fillSpeed * GetTime().deltaTime, 0.0f, 1.0f));
        co_await platform::NextFrame{};
    }
}

platform::Routine UI_ProgressBarController::FillOverTimeRoutine(float _targetProgress, float _duration,
                                                                EasingFunctionType _easingFunctionType) {
    if (!fillImage) co_return;
    const float start = fillImage->FillAmount();
    float elapsed = 0;
    while (fillImage) {
        // Frame times summed in floats fall short of a whole duration by a rounding: a moment that
        // close counts as reached, as for the engine's waits.
        if (elapsed + platform::Time::EPSILON >= _duration) {
            fillImage->SetFillAmount(_targetProgress);
            co_return;
        }
        // A duration of zero or less has already returned above with the target set, so this never
        // divides by zero.
        float progress = elapsed / _duration;
        EvaluateProgress(_easingFunctionType, progress);
        // Halfway along a Quadratic fill from 0.2 to 1, progress is 0.25 and the bar shows 0.2 +
        // 0.25 * 0.8 = 0.4.
        fillImage->SetFillAmount(start + std::clamp(progress, 0.0f, 1.0f) * (_targetProgress - start));
        elapsed += GetTime().deltaTime;
        co_await platform::NextFrame{};
    }
}

// Reshapes progress in place; each curve leaves 0 and 1 unchanged, so only the pace between the
// ends differs.
void UI_ProgressBarController::EvaluateProgress(EasingFunctionType tweeningFunctionType, float& progress) {
    switch (tweeningFunctionType) {
        case EasingFunctionType::Quadratic:
            progress = progress * progress;
            break;
        case EasingFunctionType::Qubic:
            progress = progress * progress * progress;
            break;
        default:
            break;  // Linear, and any other value
    }
}

REGISTER_COMPONENT(UI_ProgressBarController);

}  // namespace D_Framework
