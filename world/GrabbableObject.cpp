#include "world/GrabbableObject.h"

#include "core/Yield_Utilities.h"
#include "game/GameStatsController.h"
#include "platform/core/Assert.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "saucer/SaucerRay.h"

namespace game {

void GrabbableObject::CheckData(platform::DataIssues& issues) const {
    GrabSettings{grabDurationCalculator, grabProgressStepCalculator, isGrabbedInstantly, progressBarOffset}.CheckData(
        issues);
    if (animator && !animator->HasTrigger(ANIMATOR_IDLE_TRIGGER_NAME))
        issues.Error("animator", fmt::format("the animator has no trigger \"{}\"", ANIMATOR_IDLE_TRIGGER_NAME));
}

void GrabbableObject::Awake() { grab.Awake(); }

void GrabbableObject::OnEnable() {
    GameStatsController* stats = grab.Enable();
    if (!stats) return;
    stats->OnBeamRadiusValueChanged.Add({this, &GrabbableObject::UpdateBeamLevel});
    goldValue = stats->GetGrabbableObjectValue(grabbableObjectType);
    stats->ForceReloadStatState();
}

void GrabbableObject::Start() { grab.Start(); }

void GrabbableObject::Update() {
    if (!isGrabbedInstantly) grab.Step();
}

void GrabbableObject::OnDisable() {
    if (GameStatsController* stats = grab.Disable())
        stats->OnBeamRadiusValueChanged.Remove({this, &GrabbableObject::UpdateBeamLevel});
    // An object that goes while charging (its level destroyed under the beam) gives its place back.
    ReleaseReservation();
}

void GrabbableObject::OnDestroy() { grab.Destroy(); }

void GrabbableObject::OnCollisionEnter(const platform::Collision& /*collision*/) { grab.OnCollisionEnter(); }

void GrabbableObject::Interact(SaucerRay& ray) {
    if (!isInteractable) return;
    InteractableItemBase::Interact(ray);
    if (currentBeamLevel < beamLevelGrabThreshold) {
        // The beam is too weak for it: its tag says so, and which beam it takes.
        if (GrabProgressBar* bar = grab.LinkedBar()) bar->ShowLock(beamLevelGrabThreshold + 1);
        return;
    }
    if (ray.IsFull()) return;

    phase = GrabPhase::Charging;
    ray.RegisterPreliminaryObject();
    reservedOn = ray;
    // The first step runs here: an instantly grabbed object is lifted inside this call.
    grab.BeginCharge(InteractionRoutine(ray));
}

void GrabbableObject::StopInteraction(SaucerRay& ray) {
    // A lift under way goes on, and the beam's leaving means nothing to it: its collider turning
    // into a trigger as it leaves the ground parts it from the beam for a step, and that exit must
    // neither set its roaming off again nor clear its grab.
    if (phase == GrabPhase::Lifting) return;
    InteractableItemBase::StopInteraction(ray);
    if (GrabProgressBar* bar = grab.LinkedBar()) bar->HideLock();
    // Ends a charge.
    grab.EndCharge();
    if (phase == GrabPhase::Charging) phase = GrabPhase::Free;
    // Only its own place: a request that was refused reserved none, and releasing one anyway
    // would free the place of another object that is charging.
    ReleaseReservation();
}

platform::Routine GrabbableObject::InteractionRoutine(platform::Ref<SaucerRay> ray) {
    if (!isGrabbedInstantly) {
        // The progress rises in Update, earlier in the frame: the lift begins at the end of the
        // frame in which it reached 1.
        while (!grab.IsFullyCharged()) co_await D_Framework::Yield_Utilities::EndOfFrame();
    }
    if (ray) Lift(*ray);
}

void GrabbableObject::Lift(SaucerRay& ray) {
    PLATFORM_ASSERT(phase == GrabPhase::Charging && reservedOn, "a lift begins from a charge that holds its place");
    isInteractable = false;
    phase = GrabPhase::Lifting;
    OnGrabStarted.Invoke();
    if (animator) animator->SetTrigger(ANIMATOR_IDLE_TRIGGER_NAME);
    grab.BeginLift(ray);
    ray.RegisterGrabbedObject(this);
    ReleaseReservation();
    ToggleCollider(false);

    const platform::Ref<SaucerRay> beam = ray;
    grab.StartLift(ray)
        .OnComplete([this, beam] {
            if (beam) beam->FinishGrab();
            phase = GrabPhase::Stowed;
            grab.FinishLift();
        })
        // Also right after the completion.
        .OnKill([this] {
            ToggleCollider(true);
            grab.RestoreScale();
        });
}

void GrabbableObject::StopLift() {
    if (!grab.Lift().IsActive()) return;
    grab.Lift().Kill();
    grab.StopSpin();
}

void GrabbableObject::ReleaseReservation() {
    if (reservedOn) reservedOn->UnregisterPreliminaryObject();
    reservedOn = {};
}

void GrabbableObject::UpdateBeamLevel(std::int32_t level, const UpgradeData& /*upgradeData*/) {
    currentBeamLevel = level;
}

REGISTER_COMPONENT(GrabbableObject);

}  // namespace game
