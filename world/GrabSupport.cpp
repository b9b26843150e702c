/*
 * Stateless helpers that carry a grab from setup to lift, with all state kept by the caller.
 * GrabbableObject prepares its rotator on creation, borrows its bar in Start, recomputes step and
 * duration on each grab-speed notice, advances its progress every Update, and starts the lift once
 * that progress is exactly 1.
 */
#include "world/GrabSupport.h"

#include "core/pools/PoolController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>

namespace game {

namespace {

// The lift's path through the beam is sampled this many times per segment.
constexpr int LIFT_PATH_RESOLUTION = 10;

}  // namespace

void GrabCalculators::CheckData(platform::DataIssues& issues) const {
    if (!duration) issues.Error("grabDurationCalculator", "the calculator of the lift's duration is missing");
    if (!step) issues.Error("grabProgressStepCalculator", "the calculator of the grab's progress step is missing");
}

// Both results are float references, step first, while the struct lists duration first: swapped
// arguments would still compile.
void GrabCalculators::Apply(const UpgradeData& grabSpeed, float& progressStep, float& liftDuration) const {
    if (duration) liftDuration = duration->CalculateValue(grabSpeed.data);
    if (step) progressStep = step->CalculateValue(grabSpeed.data);
}

// The clamp is what lets the caller test for exactly 1: with a step of 0.3, held frames give 0.3,
// 0.6, 0.9, then 1 instead of 1.2.
float NextGrabProgress(float progress, bool held, float step) {
    return std::clamp(progress + (held ? step : -step), 0.0f, 1.0f);
}

platform::Ref<D_Framework::D_Rotator> PrepareLiftRotator(const platform::Component& item) {
    platform::Ref<D_Framework::D_Rotator> rotator = item.GetComponentInChildren<D_Framework::D_Rotator>(true);
    if (rotator) {
        // Copies of one template would otherwise spin in step.
        rotator->UpdateSeed();
        // Kept still until the lift itself turns the rotation on.
        rotator->ToggleRotation(false, false);
    }
    return rotator;
}

platform::Ref<GrabProgressBar> BorrowGrabBar(platform::Transform& target, platform::Vec2 offset,
                                             platform::Event<float>& progress) {
    D_Framework::PoolController* pools = D_Framework::PoolController::Instance();
    platform::GameObject* element =
        pools ? pools->GetPooledElement(D_Framework::PooledObjectType::GrabProgressBar) : nullptr;
    GrabProgressBar* bar = element ? element->GetComponent<GrabProgressBar>() : nullptr;
    if (!bar) return {};
    bar->SetFollowTarget(target);
    bar->SetWorldPositionOffset(offset);
    ProgressBarBase* shown = bar;
    // From here the bar is driven by the event alone, so the owner has to invoke it whenever its
    // progress changes.
    progress.Add({shown, &ProgressBarBase::SetTargetProgress});
    return bar;
}

platform::TweenHandle StartLift(platform::Component& item, std::span<const platform::Vec3> path, float duration,
                                platform::Vec3 endScale) {
    auto& tweens = item.GetScene().Service<platform::TweenManager>();
    platform::Transform& transform = item.GetTransform();
    // Join runs the shrinking alongside the path, not after it, so the one returned handle
    // completes or kills both together.
    return tweens.Sequence()
        .Append(tweens.DoLocalPath(transform, path, duration, LIFT_PATH_RESOLUTION))
        .Join(tweens.DoScale(transform, endScale, duration));
}

}  // namespace game
