#include "world/TutorialGrabbableObject.h"

#include "core/Yield_Utilities.h"
#include "game/GameStatsController.h"
#include "game/Level.h"
#include "game/LevelController.h"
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

void TutorialGrabbableObject::CheckData(platform::DataIssues& issues) const {
    GrabCalculators{grabDurationCalculator, grabProgressStepCalculator}.CheckData(issues);
}

void TutorialGrabbableObject::Awake() {
    initialScale = GetTransform().LocalScale();
    grabbableObjectCollider = GetComponent<platform::Collider>();
    rotator = PrepareLiftRotator(*this);
    EventController::AddListener(ObservedEventType::LevelInitialized, levelInitializedAction);
    if (isGrabbedInstantly) grabProgress = 1;
}

void TutorialGrabbableObject::OnEnable() {
    stats = GameStatsController::Instance();
    if (!stats) return;
    stats->OnGrabSpeedValueChanged.Add({this, &TutorialGrabbableObject::UpdateGrabSpeed});
    stats->ForceReloadStatState();
}

void TutorialGrabbableObject::Start() {
    if (isGrabbedInstantly) return;
    linkedHealthBar = BorrowGrabBar(GetTransform(), progressBarOffset, OnGrabProgressChanged);
}

void TutorialGrabbableObject::Update() {
    // Also for an instantly grabbed object: it starts full and drains like any other.
    grabProgress = NextGrabProgress(grabProgress, isBeingGrabbed, grabProgressStep);
    OnGrabProgressChanged.Invoke(grabProgress);
}

void TutorialGrabbableObject::OnDisable() {
    if (stats) stats->OnGrabSpeedValueChanged.Remove({this, &TutorialGrabbableObject::UpdateGrabSpeed});
    stats = {};
}

void TutorialGrabbableObject::OnDestroy() {
    if (linkedHealthBar) linkedHealthBar->GetGameObject().SetActive(false);
    EventController::RemoveListener(ObservedEventType::LevelInitialized, levelInitializedAction);
}

void TutorialGrabbableObject::OnCollisionEnter(const platform::Collision& /*collision*/) {
    if (!isBeingGrabbed) isInteractable = true;
}

void TutorialGrabbableObject::Interact(SaucerRay& ray) {
    if (!isInteractable) return;
    // NOTE: it stays interactable while it lifts, so the beam meeting it again on the way up
    // would start a second lift beside the first and score twice; such a request is let pass.
    if (grabTween.IsActive()) return;
    InteractableItemBase::Interact(ray);
    // No beam level and no room needed, and no cargo place taken: it is never cargo.
    ToggleBar(true, 0);
    isBeingGrabbed = true;
    interactionRoutineHandle = StartCoroutine(InteractionRoutine(ray));
}

void TutorialGrabbableObject::StopInteraction(SaucerRay& ray) {
    InteractableItemBase::StopInteraction(ray);
    if (interactionRoutineHandle) {
        StopCoroutine(interactionRoutineHandle);
        // The handle is kept after the lift began, so this cuts a lift under way too.
        grabTween.Kill();
    }
    isBeingGrabbed = false;
    ToggleBar(false, GRAB_BAR_HIDE_SECONDS);
}

platform::Routine TutorialGrabbableObject::InteractionRoutine(platform::Ref<SaucerRay> ray) {
    if (isGrabbedInstantly) {
        isInteractable = false;
    } else {
        while (grabProgress != 1.0f) co_await D_Framework::Yield_Utilities::EndOfFrame();
    }
    if (ray) Lift(*ray);
}

void TutorialGrabbableObject::Lift(SaucerRay& ray) {
    OnGrabStarted.Invoke();
    if (rotator) rotator->ToggleRotation(true, false);

    platform::Transform& transform = GetTransform();
    transform.SetParent(ray.BeamParent(), true);
    ToggleBar(false, 0);
    // NOTE: unlike an animal's, its collider is left as it is: switching it to a trigger takes
    // it out of the physics and back, which parts it from the beam for a step, and the grab stop
    // that follows would cut the lift just begun. On the grabbable layer it meets nothing but
    // the beam, so solid or not makes no difference to its flight.

    grabTween =
        StartLift(*this, ray.BeamWaypointPositions(), grabDuration, initialScale * LIFT_END_SCALE)
            .OnComplete([this] {
                if (LevelController* levels = LevelController::Instance())
                    if (Level* level = levels->CurrentLevel()) level->TryWin();
                if (rotator) rotator->ToggleRotation(false, true);
                GetGameObject().SetActive(false);
            })
            // Also right after the completion.
            .OnKill([this] { GetTransform().SetLocalScale(initialScale); });
}

void TutorialGrabbableObject::ToggleBar(bool value, float transitionDuration) const {
    if (linkedHealthBar) linkedHealthBar->ToggleProgressBarScale(value, transitionDuration);
}

void TutorialGrabbableObject::ResetObjectParent() { GetTransform().SetParent(defaultParentTransform.Get(), true); }

void TutorialGrabbableObject::ToggleCollider(bool value) {
    if (grabbableObjectCollider) grabbableObjectCollider->isTrigger = !value;
}

void TutorialGrabbableObject::OnLevelInitialized(const EventPayload& payload) {
    defaultParentTransform = std::get<LevelInitializedData>(payload).levelTransform;
}

void TutorialGrabbableObject::UpdateGrabSpeed(std::int32_t /*level*/, const UpgradeData& upgradeData) {
    GrabCalculators{grabDurationCalculator, grabProgressStepCalculator}.Apply(upgradeData, grabProgressStep, grabDuration);
}

REGISTER_COMPONENT(TutorialGrabbableObject);

}  // namespace game
