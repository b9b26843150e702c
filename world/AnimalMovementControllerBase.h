// AnimalMovementControllerBase: what the two ways an animal roams share. Each draws its random
// steps and pauses from a D_Rng of its own, seeded once from the global random source when it is
// created, so a herd made from one template still spreads out; tells the animal's animator when it
// walks and when it stands; and follows the GrabbableObject beside it, which stops the roaming
// while the beam holds the animal and starts it again when the beam lets go.
//
// A roamRange of 0 switches roaming off: nothing starts, and the beam's notices change nothing.
//
// The grab notices are followed from creation to destruction, not only while enabled: a
// controller that has switched itself off for good still has to answer them (by doing nothing).
#pragma once

#include "core/random/D_Rng.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "world/GrabbableObject.h"

namespace game {

class AnimalMovementControllerBase : public platform::Component {
public:
    static constexpr const char* ANIMATOR_WALK_TRIGGER_NAME = "Walk";
    // The one the animal stands with when its lift begins, too.
    static constexpr const char* ANIMATOR_IDLE_TRIGGER_NAME = GrabbableObject::ANIMATOR_IDLE_TRIGGER_NAME;
    // Seeds are drawn from the global source in [0, SEED_RANGE).
    static constexpr std::int32_t SEED_RANGE = 2147483647;

    template <class V>
    static void BaseFields(V& v, AnimalMovementControllerBase& c) {
        v("roamRange", c.roamRange);
    }
    void CheckData(platform::DataIssues& issues) const;

    float RoamRange() const { return roamRange; }
    void SetRoamRange(float value) { roamRange = value; }
    // A roaming routine owns the animal.
    bool IsMoving() const { return isMoving; }
    // The beam holds it: roaming is stopped until the beam lets go.
    bool IsHeld() const { return roamRange != 0 && !isMoving && Enabled(); }
    // It walks now (a held animal may still walk on to where it was heading).
    virtual bool IsWalking() const = 0;
    const D_Framework::D_Rng& Rng() const { return rng; }

protected:
    AnimalMovementControllerBase() = default;

    // The base step of creation: the animator and the generator. Each kind runs it first.
    void Awake() override;
    void OnDestroy() override;
    // The roaming routine.
    virtual platform::Routine MoveRoutine() = 0;
    // Roaming starts or stops (the grab notices call it); nothing at all while roamRange is 0.
    void ToggleMoveRoutine(bool value);

    void SetAnimatorMovementTrigger(bool moving) const;
    // Starts MoveRoutine. A routine that ended at once (one already owns the animal) leaves the
    // handle of the one that runs, so that stopping still stops the walk under way.
    void StartMoveRoutine();
    // Stops the routine; a kind whose walk is not the routine's own ends that walk too.
    virtual void StopMoveRoutine();
    // Registers the grab notices; each kind calls it once it is set up.
    void FollowGrabbableObject();

    float roamRange = 5;  // world units along each axis per step; setting
    platform::Ref<platform::Animator> animator;
    D_Framework::D_Rng rng{0};
    platform::RoutineHandle moveRoutineHandle;
    bool isMoving = false;

private:
    void HandleInteractionStarted() { ToggleMoveRoutine(false); }
    void HandleInteractionStopped() { ToggleMoveRoutine(true); }

    platform::Ref<GrabbableObject> grabbable;  // while its notices are followed
};

}  // namespace game
