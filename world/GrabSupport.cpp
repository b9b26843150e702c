/*
 * Runs the beam grab for the item that holds it: a progress from 0 to 1 that charges while held
 * and drains otherwise, a pooled bar that shows it, and the lift up the beam. The holder drives
 * the order: BeginCharge raises the held flag and starts the holder's routine, Step moves the
 * progress, and EndCharge stops the routine. A lift goes through BeginLift, StartLift and
 * FinishLift. Lift duration and progress step are recalculated when the grab speed stat changes.
 */
#include "world/GrabSupport.h"

#include "core/pools/PoolController.h"
#include "game/GameStatsController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"
#include "saucer/SaucerRay.h"
#include "world/InteractableItemBase.h"

#include <algorithm>
#include <variant>

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::EventPayload;
using D_Framework::Events::LevelInitializedData;
using D_Framework::Events::ObservedEventType;

namespace {

// The lift's path through the beam is sampled this many times per segment.
constexpr int LIFT_PATH_RESOLUTION = 10;

}  // namespace

// UpdateGrabSpeed silently passes over a missing calculator and keeps the former value, so the gap
// is reported here.
void GrabSettings::CheckData(platform::DataIssues& issues) const {
    if (!duration) issues.Error("grabDurationCalculator", "the calculator of the lift's duration is missing");
    if (!step) issues.Error("grabProgressStepCalculator", "the calculator of the grab's progress step is missing");
}

// Clamping makes both ends exact: held at 0.95 with a step of 0.1 gives 1, not 1.05, and released
// at 0.05 gives 0.
float NextGrabProgress(float progress, bool held, float step) {
    return std::clamp(progress + (held ? step : -step), 0.0f, 1.0f);
}

GrabSupport::GrabSupport(InteractableItemBase& holder, GrabSettings settings, platform::Event<float>& progressChanged)
    : holder(holder), settings(settings), progressChanged(progressChanged) {}

void GrabSupport::Awake() {
    // Taken before a lift alters it; StartLift scales relative to this value, so repeated lifts do
    // not compound.
    initialScale = holder.GetTransform().LocalScale();
    grabbableObjectCollider = holder.GetComponent<platform::Collider>();
    rotator = holder.GetComponentInChildren<D_Framework::D_Rotator>(true);
    if (rotator) {
        // Copies of one template would otherwise spin in step.
        rotator->UpdateSeed();
        rotator->ToggleRotation(false, false);
    }
    EventController::AddListener(ObservedEventType::LevelInitialized, levelInitializedAction);
    if (settings.isGrabbedInstantly) grabProgress = 1;
}

void GrabSupport::Start() {
    if (settings.isGrabbedInstantly) return;
    D_Framework::PoolController* pools = D_Framework::PoolController::Instance();
    GrabProgressBar* bar =
        pools ? pools->GetPooledComponent<GrabProgressBar>(D_Framework::PooledObjectType::GrabProgressBar) : nullptr;
    // Without a bar the progress still counts; ToggleBar then does nothing.
    if (!bar) return;
    bar->SetFollowTarget(holder.GetTransform());
    bar->SetWorldPositionOffset(settings.progressBarOffset);
    ProgressBarBase* shown = bar;
    progressChanged.Add({shown, &ProgressBarBase::SetTargetProgress});
    linkedHealthBar = bar;
}

void GrabSupport::Destroy() {
    // Back to the pool, hidden as it came out: the next holder shows it when a grab charges.
    if (linkedHealthBar) {
        // No transition, because the bar's object goes inactive right after.
        ToggleBar(false, 0);
        linkedHealthBar->GetGameObject().SetActive(false);
    }
    EventController::RemoveListener(ObservedEventType::LevelInitialized, levelInitializedAction);
}

GameStatsController* GrabSupport::Enable() {
    stats = GameStatsController::Instance();
    if (stats) stats->OnGrabSpeedValueChanged.Add({this, &GrabSupport::UpdateGrabSpeed});
    return stats.Get();
}

// Unsubscribes from the controller remembered by Enable rather than asking for the current
// instance; a second call returns null.
GameStatsController* GrabSupport::Disable() {
    GameStatsController* had = stats.Get();
    if (had) had->OnGrabSpeedValueChanged.Remove({this, &GrabSupport::UpdateGrabSpeed});
    stats = {};
    return had;
}

void GrabSupport::Step() {
    grabProgress = NextGrabProgress(grabProgress, isBeingGrabbed, grabProgressStep);
    // Sent on every step, even when the progress rests at 0 or 1.
    progressChanged.Invoke(grabProgress);
}

void GrabSupport::OnCollisionEnter() const {
    if (!isBeingGrabbed) holder.ToggleInteractability(true);
}

void GrabSupport::BeginCharge(platform::Routine routine) {
    ToggleBar(true, 0);
    // Set before the routine starts, so that a Step in its first stretch charges instead of
    // draining.
    isBeingGrabbed = true;
    interactionRoutineHandle = holder.StartCoroutine(std::move(routine));
}

// The progress is kept, and later Steps drain it from there.
void GrabSupport::EndCharge() {
    holder.StopCoroutine(interactionRoutineHandle);
    isBeingGrabbed = false;
    ToggleBar(false, GRAB_BAR_HIDE_SECONDS);
}

void GrabSupport::BeginLift(SaucerRay& ray) {
    if (rotator) rotator->ToggleRotation(true, false);
    // Must come before StartLift, whose path is followed in the parent's local space.
    holder.GetTransform().SetParent(ray.BeamParent(), true);
    ToggleBar(false, 0);
}

platform::TweenHandle GrabSupport::StartLift(SaucerRay& ray) {
    auto& tweens = holder.GetScene().Service<platform::TweenManager>();
    platform::Transform& transform = holder.GetTransform();
    // Join runs the scaling alongside the path, so a grabDuration of 2 lasts 2 seconds, not 4. The
    // caller must see to FinishLift through the returned handle.
    grabTween = tweens.Sequence()
                    .Append(tweens.DoLocalPath(transform, ray.BeamWaypointPositions(), grabDuration,
                                               LIFT_PATH_RESOLUTION))
                    .Join(tweens.DoScale(transform, initialScale * LIFT_END_SCALE, grabDuration));
    return grabTween;
}

void GrabSupport::FinishLift() {
    StopSpin();
    holder.GetGameObject().SetActive(false);
}

void GrabSupport::RestoreScale() { holder.GetTransform().SetLocalScale(initialScale); }

void GrabSupport::StopSpin() {
    if (rotator) rotator->ToggleRotation(false, true);
}

void GrabSupport::ToggleBar(bool value, float transitionDuration) const {
    if (linkedHealthBar) linkedHealthBar->ToggleProgressBarScale(value, transitionDuration);
}

void GrabSupport::ResetObjectParent() { holder.GetTransform().SetParent(defaultParentTransform.Get(), true); }

void GrabSupport::ToggleCollider(bool value) {
    // False turns the collider into a trigger: it stops blocking but still reports overlaps.
    if (grabbableObjectCollider) grabbableObjectCollider->isTrigger = !value;
}

void GrabSupport::OnLevelInitialized(const EventPayload& payload) {
    // Each level replaces the parent that ResetObjectParent uses. A payload of another type would
    // make std::get throw.
    defaultParentTransform = std::get<LevelInitializedData>(payload).levelTransform;
}

void GrabSupport::UpdateGrabSpeed(std::int32_t /*level*/, const UpgradeData& upgradeData) {
    if (settings.duration) grabDuration = settings.duration->CalculateValue(upgradeData.data);
    if (settings.step) grabProgressStep = settings.step->CalculateValue(upgradeData.data);
}

}  // namespace game
