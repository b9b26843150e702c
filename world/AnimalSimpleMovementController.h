// AnimalSimpleMovementController: roams the animal in straight lines, without a navigation mesh.
// It stands for 0.75 s, turns toward a point up to roamRange along each axis away, walks there at
// an even pace over 2.5 to 5 s, and stands again for 0.75 s. A Wall it touches on the way stops it
// where it is; it still stands out the rest of that walk's time and the 0.75 s before it sets off
// again. When the beam takes hold of it, it stops at once.
//
// The animal needs a solid collider for its Walls to be felt.
#pragma once

#include "platform/physics/Collision.h"
#include "platform/tween/TweenHandle.h"
#include "world/AnimalMovementControllerBase.h"

namespace game {

class AnimalSimpleMovementController final : public AnimalMovementControllerBase {
public:
    // The stand before and after each walk, in seconds.
    static constexpr float IDLE_SECONDS = 0.75f;
    // How long a walk takes, drawn from this range, in seconds.
    static constexpr float MOVE_MINIMUM = 2.5f;
    static constexpr float MOVE_MAXIMUM = 5.0f;

    template <class V>
    static void Fields(V& v, AnimalSimpleMovementController& c) {
        BaseFields(v, c);
    }

    bool IsWalking() const override { return moveTween.IsActive(); }

protected:
    void Awake() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnCollisionStay(const platform::Collision& collision) override;
    platform::Routine MoveRoutine() override;
    // Also ends the walk under way.
    void StopMoveRoutine() override;

private:
    void StopAtWall(const platform::Collision& collision) const;

    platform::TweenHandle moveTween;
};

}  // namespace game
