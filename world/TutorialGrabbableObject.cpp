#include "world/TutorialGrabbableObject.h"

#include "core/Yield_Utilities.h"
#include "game/GameStatsController.h"
#include "game/Level.h"
#include "game/LevelController.h"
#include "platform/core/TypeRegistry.h"
#include "saucer/SaucerRay.h"

namespace game {

void TutorialGrabbableObject::CheckData(platform::DataIssues& issues) const {
    GrabSettings{grabDurationCalculator, grabProgressStepCalculator, isGrabbedInstantly, progressBarOffset}.CheckData(
        issues);
}

void TutorialGrabbableObject::Awake() { grab.Awake(); }

void TutorialGrabbableObject::OnEnable() {
    if (GameStatsController* stats = grab.Enable()) stats->ForceReloadStatState();
}

void TutorialGrabbableObject::Start() { grab.Start(); }

// Also for an instantly grabbed object: it starts full and drains like any other.
void TutorialGrabbableObject::Update() { grab.Step(); }

void TutorialGrabbableObject::OnDisable() { grab.Disable(); }

void TutorialGrabbableObject::OnDestroy() { grab.Destroy(); }

void TutorialGrabbableObject::OnCollisionEnter(const platform::Collision& /*collision*/) { grab.OnCollisionEnter(); }

void TutorialGrabbableObject::Interact(SaucerRay& ray) {
    if (!isInteractable) return;
    // NOTE: it stays interactable while it lifts, so the beam meeting it again on the way up
    // would start a second lift beside the first and score twice; such a request is let pass.
    if (IsLifting()) return;
    InteractableItemBase::Interact(ray);
    // No beam level and no room needed, and no cargo place taken: it is never cargo.
    grab.BeginCharge(InteractionRoutine(ray));
}

void TutorialGrabbableObject::StopInteraction(SaucerRay& ray) {
    InteractableItemBase::StopInteraction(ray);
    // The beam leaving cuts a lift under way too, also one that began inside the grab request
    // (an instant grab), whose routine was already over when the request returned.
    grab.Lift().Kill();
    grab.EndCharge();
}

platform::Routine TutorialGrabbableObject::InteractionRoutine(platform::Ref<SaucerRay> ray) {
    if (isGrabbedInstantly) {
        isInteractable = false;
    } else {
        while (!grab.IsFullyCharged()) co_await D_Framework::Yield_Utilities::EndOfFrame();
    }
    if (ray) Lift(*ray);
}

void TutorialGrabbableObject::Lift(SaucerRay& ray) {
    OnGrabStarted.Invoke();
    grab.BeginLift(ray);
    // NOTE: unlike an animal's, its collider is left as it is: switching it to a trigger takes
    // it out of the physics and back, which parts it from the beam for a step, and the grab stop
    // that follows would cut the lift just begun. On the grabbable layer it meets nothing but
    // the beam, so solid or not makes no difference to its flight.
    grab.StartLift(ray)
        .OnComplete([this] {
            if (LevelController* levels = LevelController::Instance())
                if (Level* level = levels->CurrentLevel()) level->TryWin();
            grab.FinishLift();
        })
        // Also right after the completion.
        .OnKill([this] { grab.RestoreScale(); });
}

REGISTER_COMPONENT(TutorialGrabbableObject);

}  // namespace game
