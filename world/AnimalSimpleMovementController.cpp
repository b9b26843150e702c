#include "world/AnimalSimpleMovementController.h"

#include "core/Yield_Utilities.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/TweenManager.h"
#include "world/Wall.h"

namespace game {

void AnimalSimpleMovementController::Awake() {
    AnimalMovementControllerBase::Awake();
    FollowGrabbableObject();
    ToggleMoveRoutine(true);
}

void AnimalSimpleMovementController::StopMoveRoutine() {
    AnimalMovementControllerBase::StopMoveRoutine();
    moveTween.Kill();
}

// Every physics step of a contact, its first one included: a walk begun while it already
// touches a Wall ends at the next step.
void AnimalSimpleMovementController::OnCollisionEnter(const platform::Collision& collision) { StopAtWall(collision); }

void AnimalSimpleMovementController::OnCollisionStay(const platform::Collision& collision) { StopAtWall(collision); }

void AnimalSimpleMovementController::StopAtWall(const platform::Collision& collision) const {
    if (collision.gameObject && collision.gameObject->GetComponent<Wall>()) moveTween.Kill();
}

platform::Routine AnimalSimpleMovementController::MoveRoutine() {
    if (isMoving) co_return;
    isMoving = true;
    co_await D_Framework::Yield_Utilities::Get(IDLE_SECONDS);
    auto& tweens = GetScene().Service<platform::TweenManager>();
    while (true) {
        // Five draws a pass, in this order: the direction's x, y and z, the distance, the duration.
        const platform::Vec3 direction = rng.RollRandomUnitVector();
        const float distance = rng.RollRandomFloatInRange(-roamRange, roamRange);
        const float duration = rng.RollRandomFloatInRange(MOVE_MINIMUM, MOVE_MAXIMUM);
        platform::Transform& transform = GetTransform();
        const platform::Vec3 position = transform.Position();
        const platform::Vec3 target{position.x + direction.x * distance, position.y,
                                    position.z + direction.z * distance};
        transform.LookAt(target);
        SetAnimatorMovementTrigger(true);
        // Killed also right after it completes, and by a Wall: the animal stands where it is.
        moveTween = tweens.DoMove(transform, target, duration).SetEase(platform::Ease::Linear).OnKill([this] {
            SetAnimatorMovementTrigger(false);
        });
        // A wait of its own: every walk has a length of its own (see the navigation-mesh kind).
        co_await platform::WaitForSeconds{duration};
        SetAnimatorMovementTrigger(false);
        co_await D_Framework::Yield_Utilities::Get(IDLE_SECONDS);
    }
}

REGISTER_COMPONENT(AnimalSimpleMovementController);

}  // namespace game
