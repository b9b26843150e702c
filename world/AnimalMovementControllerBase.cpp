/*
 * Shared part of the animals' roaming controllers: it starts and stops the movement coroutine,
 * picks the animator's trigger and owns the random source. Awake prepares the animator and the
 * source; FollowGrabbableObject subscribes to the grab notices, and OnDestroy undoes that.
 */
#include "world/AnimalMovementControllerBase.h"

#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace game {

void AnimalMovementControllerBase::CheckData(platform::DataIssues& issues) const {
    // Written as a negation so that NaN is reported too.
    if (!(roamRange >= 0)) issues.Error("roamRange", "must be 0 or more");
    const platform::Animator* found = GetComponentInChildren<platform::Animator>(true);
    for (const char* trigger : {ANIMATOR_WALK_TRIGGER_NAME, ANIMATOR_IDLE_TRIGGER_NAME})
        if (found && !found->HasTrigger(trigger))
            issues.Error("", fmt::format("the animal's animator has no trigger \"{}\"", trigger));
}

void AnimalMovementControllerBase::Awake() {
    animator = GetComponentInChildren<platform::Animator>(true);
    // The seed comes from the global source, so seeding that source before Awake makes the draws
    // repeatable.
    rng = D_Framework::D_Rng{platform::Random::Range(0, SEED_RANGE)};
}

void AnimalMovementControllerBase::OnDestroy() {
    // Null when no grabbable object was followed, so there is nothing to unsubscribe.
    if (!grabbable) return;
    grabbable->OnInteractionStarted.Remove({this, &AnimalMovementControllerBase::HandleInteractionStarted});
    grabbable->OnInteractionStopped.Remove({this, &AnimalMovementControllerBase::HandleInteractionStopped});
}

void AnimalMovementControllerBase::FollowGrabbableObject() {
    grabbable = GetComponent<GrabbableObject>();
    if (!grabbable) return;
    grabbable->OnInteractionStarted.Add({this, &AnimalMovementControllerBase::HandleInteractionStarted});
    grabbable->OnInteractionStopped.Add({this, &AnimalMovementControllerBase::HandleInteractionStopped});
}

void AnimalMovementControllerBase::SetAnimatorMovementTrigger(bool moving) const {
    if (animator) animator->SetTrigger(moving ? ANIMATOR_WALK_TRIGGER_NAME : ANIMATOR_IDLE_TRIGGER_NAME);
}

void AnimalMovementControllerBase::ToggleMoveRoutine(bool value) {
    // With a range of 0 both starting and stopping are ignored.
    if (roamRange == 0) return;
    if (value)
        StartMoveRoutine();
    else
        StopMoveRoutine();
}

void AnimalMovementControllerBase::StartMoveRoutine() {
    // A routine that ends at once gives an empty handle; keeping the old one then leaves the
    // running routine stoppable.
    if (const platform::RoutineHandle started = StartCoroutine(MoveRoutine())) moveRoutineHandle = started;
}

void AnimalMovementControllerBase::StopMoveRoutine() {
    if (moveRoutineHandle) StopCoroutine(moveRoutineHandle);
    moveRoutineHandle = {};
    // Reset here because a stopped coroutine does not run on to clear it.
    isMoving = false;
}

}  // namespace game
