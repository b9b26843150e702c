#include "world/GrabbableObject.h"

#include "core/Yield_Utilities.h"
#include "game/GameStatsController.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "saucer/SaucerRay.h"
#include "world/GrabSupport.h"

#include <variant>

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::EventPayload;
using D_Framework::Events::LevelInitializedData;
using D_Framework::Events::ObservedEventType;

void GrabbableObject::CheckData(platform::DataIssues& issues) const {
    GrabCalculators{grabDurationCalculator, grabProgressStepCalculator}.CheckData(issues);
    if (animator && !animator->HasTrigger(ANIMATOR_IDLE_TRIGGER_NAME))
        issues.Error("animator", fmt::format("the animator has no trigger \"{}\"", ANIMATOR_IDLE_TRIGGER_NAME));
}

void GrabbableObject::Awake() {
    initialScale = GetTransform().LocalScale();
    grabbableObjectCollider = GetComponent<platform::Collider>();
    rotator = PrepareLiftRotator(*this);
    EventController::AddListener(ObservedEventType::LevelInitialized, levelInitializedAction);
    if (isGrabbedInstantly) grabProgress = 1;
}

void GrabbableObject::OnEnable() {
    stats = GameStatsController::Instance();
    if (!stats) return;
    stats->OnGrabSpeedValueChanged.Add({this, &GrabbableObject::UpdateGrabSpeed});
    stats->OnBeamRadiusValueChanged.Add({this, &GrabbableObject::UpdateBeamLevel});
    goldValue = stats->GetGrabbableObjectValue(grabbableObjectType);
    stats->ForceReloadStatState();
}

void GrabbableObject::Start() {
    if (isGrabbedInstantly) return;
    linkedHealthBar = BorrowGrabBar(GetTransform(), progressBarOffset, OnGrabProgressChanged);
}

void GrabbableObject::Update() {
    if (isGrabbedInstantly) return;
    grabProgress = NextGrabProgress(grabProgress, isBeingGrabbed, grabProgressStep);
    OnGrabProgressChanged.Invoke(grabProgress);
}

void GrabbableObject::OnDisable() {
    if (stats) {
        stats->OnGrabSpeedValueChanged.Remove({this, &GrabbableObject::UpdateGrabSpeed});
        stats->OnBeamRadiusValueChanged.Remove({this, &GrabbableObject::UpdateBeamLevel});
    }
    stats = {};
    // An object that goes while charging (its level destroyed under the beam) gives its place back.
    ReleaseReservation();
}

void GrabbableObject::OnDestroy() {
    // Back to the pool.
    if (linkedHealthBar) linkedHealthBar->GetGameObject().SetActive(false);
    EventController::RemoveListener(ObservedEventType::LevelInitialized, levelInitializedAction);
}

void GrabbableObject::OnCollisionEnter(const platform::Collision& /*collision*/) {
    if (!isBeingGrabbed) isInteractable = true;
}

void GrabbableObject::Interact(SaucerRay& ray) {
    if (!isInteractable) return;
    InteractableItemBase::Interact(ray);
    if (currentBeamLevel < beamLevelGrabThreshold) return;  // the beam is too weak for it
    if (ray.IsFull()) return;

    ToggleBar(true, 0);
    isBeingGrabbed = true;
    phase = GrabPhase::Charging;
    ray.RegisterPreliminaryObject();
    reservedOn = ray;
    // The first step runs here: an instantly grabbed object is lifted inside this call.
    interactionRoutineHandle = StartCoroutine(InteractionRoutine(ray));
}

void GrabbableObject::StopInteraction(SaucerRay& ray) {
    InteractableItemBase::StopInteraction(ray);
    // Ends a charge; a lift under way goes on, it is not the routine's.
    if (interactionRoutineHandle) StopCoroutine(interactionRoutineHandle);
    isBeingGrabbed = false;
    if (phase == GrabPhase::Charging) phase = GrabPhase::Free;
    ToggleBar(false, GRAB_BAR_HIDE_SECONDS);
    // Only its own place: a request that was refused reserved none, and releasing one anyway
    // would free the place of another object that is charging.
    ReleaseReservation();
}

platform::Routine GrabbableObject::InteractionRoutine(platform::Ref<SaucerRay> ray) {
    if (!isGrabbedInstantly) {
        // The progress rises in Update, earlier in the frame: the lift begins at the end of the
        // frame in which it reached 1. The test is exact; only the clamp makes a sum exactly 1.
        while (grabProgress != 1.0f) co_await D_Framework::Yield_Utilities::EndOfFrame();
    }
    if (ray) Lift(*ray);
}

void GrabbableObject::Lift(SaucerRay& ray) {
    isInteractable = false;
    phase = GrabPhase::Lifting;
    OnGrabStarted.Invoke();
    if (animator) animator->SetTrigger(ANIMATOR_IDLE_TRIGGER_NAME);
    if (rotator) rotator->ToggleRotation(true, false);

    platform::Transform& transform = GetTransform();
    transform.SetParent(ray.BeamParent(), true);
    ToggleBar(false, 0);
    ray.RegisterGrabbedObject(this);
    ReleaseReservation();
    ToggleCollider(false);

    const platform::Ref<SaucerRay> beam = ray;
    // From where the object stands, in the beam parent's space, to the origin.
    grabTween =
        StartLift(*this, ray.BeamWaypointPositions(), grabDuration, initialScale * LIFT_END_SCALE)
            .OnComplete([this, beam] {
                if (beam) beam->FinishGrab();
                if (rotator) rotator->ToggleRotation(false, true);
                phase = GrabPhase::Stowed;
                GetGameObject().SetActive(false);
            })
            // Also right after the completion.
            .OnKill([this] {
                ToggleCollider(true);
                GetTransform().SetLocalScale(initialScale);
            });
}

void GrabbableObject::StopLift() {
    if (!grabTween.IsActive()) return;
    grabTween.Kill();
    if (rotator) rotator->ToggleRotation(false, true);
}

void GrabbableObject::ToggleBar(bool value, float transitionDuration) const {
    if (linkedHealthBar) linkedHealthBar->ToggleProgressBarScale(value, transitionDuration);
}

void GrabbableObject::ReleaseReservation() {
    if (reservedOn) reservedOn->UnregisterPreliminaryObject();
    reservedOn = {};
}

void GrabbableObject::ResetObjectParent() { GetTransform().SetParent(defaultParentTransform.Get(), true); }

void GrabbableObject::ToggleCollider(bool value) {
    if (grabbableObjectCollider) grabbableObjectCollider->isTrigger = !value;
}

void GrabbableObject::OnLevelInitialized(const EventPayload& payload) {
    defaultParentTransform = std::get<LevelInitializedData>(payload).levelTransform;
}

void GrabbableObject::UpdateGrabSpeed(std::int32_t /*level*/, const UpgradeData& upgradeData) {
    GrabCalculators{grabDurationCalculator, grabProgressStepCalculator}.Apply(upgradeData, grabProgressStep, grabDuration);
}

void GrabbableObject::UpdateBeamLevel(std::int32_t level, const UpgradeData& /*upgradeData*/) {
    currentBeamLevel = level;
}

REGISTER_COMPONENT(GrabbableObject);

}  // namespace game
