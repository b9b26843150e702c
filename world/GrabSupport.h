// What an animal and the tutorial's crate share in being grabbed. `GrabSupport` is the piece each
// of them holds (its `grab`): the charge's progress and step, the grab-speed stat turned into that
// step and the lift's duration, the grab bar borrowed from the pool for the holder's life, the
// rotator that tumbles it on the way up, the lift itself (up the beam's path while shrinking),
// its collider, and the level root it goes back under. The holder keeps its base class, its
// settings and its notices; the piece reads them through the references it is built with, and
// the holder calls it from its own hooks.
#pragma once

#include "core/D_Rotator.h"
#include "core/events/EventController.h"
#include "game/UpgradeData.h"
#include "game/ValueCalculator.h"
#include "platform/core/Callback.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "presentation/GrabProgressBar.h"

#include <cstdint>

namespace game {

class GameStatsController;
class InteractableItemBase;
class SaucerRay;

// The bar fades out this fast when the beam leaves.
inline constexpr float GRAB_BAR_HIDE_SECONDS = 0.25f;

// The settings a holder gives both kinds alike, read where the holder keeps them.
struct GrabSettings {
    const platform::AssetRef<ValueCalculator>& duration;  // grab-speed value -> lift seconds
    const platform::AssetRef<ValueCalculator>& step;      // grab-speed value -> progress per frame
    const bool& isGrabbedInstantly;                       // no charge: lifted as a grab begins
    const platform::Vec2& progressBarOffset;              // the bar's offset on the canvas

    void CheckData(platform::DataIssues& issues) const;
};

// Lists the settings of GrabSettings as both kinds name them, for a holder's Fields.
template <class V, class Holder>
void GrabSettingsFields(V& v, Holder& c) {
    v("grabDurationCalculator", c.grabDurationCalculator);
    v("grabProgressStepCalculator", c.grabProgressStepCalculator);
    v("isGrabbedInstantly", c.isGrabbedInstantly);
    v("progressBarOffset", c.progressBarOffset);
}

// The progress after one frame: up by the step while held, down by it otherwise, within 0..1.
// Per frame, not per second: a charge takes a number of frames, whatever their length.
float NextGrabProgress(float progress, bool held, float step);

class GrabSupport {
public:
    static constexpr float INITIAL_GRAB_PROGRESS_STEP = 0.025f;
    // The object arrives in the saucer at this part of its size.
    static constexpr float LIFT_END_SCALE = 0.3f;

    // `holder` holds this piece, the settings and `progressChanged`, so all of them outlive it.
    GrabSupport(InteractableItemBase& holder, GrabSettings settings, platform::Event<float>& progressChanged);
    GrabSupport(const GrabSupport&) = delete;
    GrabSupport& operator=(const GrabSupport&) = delete;

    // The holder's hooks, in its lifecycle. Awake takes the scale, collider and rotator and
    // follows the level start (until Destroy); Start borrows the bar unless grabbed instantly.
    void Awake();
    void Start();
    void Destroy();
    // Enable follows the grab-speed stat and hands back the stats controller (null without one)
    // for the holder's own handlers; the holder then reloads the stats. Disable undoes it and
    // hands back the controller it had.
    GameStatsController* Enable();
    GameStatsController* Disable();

    // One frame of charge, raised to the holder's progress notice.
    void Step();
    // A physical collision while nobody holds it makes it grabbable again.
    void OnCollisionEnter() const;

    // A grab begins: the bar shows at once and the charge rises while `routine` runs (its first
    // step runs inside this call).
    void BeginCharge(platform::Routine routine);
    // The beam left: the routine stops, the charge falls and the bar fades out.
    void EndCharge();
    bool IsFullyCharged() const { return grabProgress == 1.0f; }  // exact; only the clamp makes a sum 1

    // The lift begins: the spin starts where it is, the object goes under the beam's parent
    // keeping its world place, and the bar hides at once.
    void BeginLift(SaucerRay& ray);
    // Starts the lift's tween (kept as the lift): the object's local position along the beam's
    // path (in its new parent's space, from where it stands) and its scale down to
    // LIFT_END_SCALE, together over the lift's duration. The holder sets its completion and kill.
    platform::TweenHandle StartLift(SaucerRay& ray);
    // After a completed lift: the spin stops and resets, the object goes inactive.
    void FinishLift();
    // After a lift ends in any way: the object's size comes back.
    void RestoreScale();
    void StopSpin();

    void ToggleBar(bool value, float transitionDuration) const;
    // Back under the level's root, keeping its world position.
    void ResetObjectParent();
    // True makes the collider solid, false a trigger.
    void ToggleCollider(bool value);

    bool IsBeingGrabbed() const { return isBeingGrabbed; }
    const platform::TweenHandle& Lift() const { return grabTween; }
    float GrabProgress() const { return grabProgress; }
    float GrabProgressStep() const { return grabProgressStep; }
    float GrabDuration() const { return grabDuration; }
    GrabProgressBar* LinkedBar() const { return linkedHealthBar.Get(); }

private:
    void OnLevelInitialized(const D_Framework::Events::EventPayload& payload);
    void UpdateGrabSpeed(std::int32_t level, const UpgradeData& upgradeData);

    InteractableItemBase& holder;
    GrabSettings settings;
    platform::Event<float>& progressChanged;

    float grabProgressStep = INITIAL_GRAB_PROGRESS_STEP;
    float grabDuration = 1;
    platform::Vec3 initialScale{1};
    platform::Ref<D_Framework::D_Rotator> rotator;
    platform::Ref<platform::Collider> grabbableObjectCollider;
    platform::TweenHandle grabTween;
    bool isBeingGrabbed = false;
    float grabProgress = 0;
    platform::RoutineHandle interactionRoutineHandle;
    platform::Ref<GrabProgressBar> linkedHealthBar;  // borrowed from the pool for the holder's life
    platform::Ref<platform::Transform> defaultParentTransform;
    platform::Ref<GameStatsController> stats;  // while subscribed to it
    // This piece lives and dies with its holder, which removes both handlers in time.
    D_Framework::Events::D_EventHandler levelInitializedAction{this, &GrabSupport::OnLevelInitialized};
};

}  // namespace game
