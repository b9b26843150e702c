#include "world/AnimalNavmeshMovementController.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace game {

void AnimalNavmeshMovementController::CheckData(platform::DataIssues& issues) const {
    AnimalMovementControllerBase::CheckData(issues);
    if (!(agentMovementSpeed >= 0)) issues.Error("agentMovementSpeed", "must be 0 or more");
    if (!(agentTurnSpeed >= 0)) issues.Error("agentTurnSpeed", "must be 0 or more");
    if (!GetComponent<platform::NavMeshAgent>()) issues.Error("", "the animal has no NavMeshAgent to walk with");
}

void AnimalNavmeshMovementController::Awake() {
    AnimalMovementControllerBase::Awake();
    agent = GetComponent<platform::NavMeshAgent>();
    if (agent) {
        agent->SetSpeed(agentMovementSpeed);
        agent->SetAngularSpeed(agentTurnSpeed);
    }
    FollowGrabbableObject();
    ToggleMoveRoutine(true);
}

bool AnimalNavmeshMovementController::IsWalking() const {
    return agent && glm::distance(GetTransform().Position(), agent->Destination()) >= ARRIVED_DISTANCE;
}

void AnimalNavmeshMovementController::Update() { SetAnimatorMovementTrigger(IsWalking()); }

void AnimalNavmeshMovementController::OnDisable() {
    // For good: a new routine would end at once, and the controller stays off when the object
    // comes back.
    isMoving = true;
    if (agent) agent->SetEnabled(false);
    SetEnabled(false);
}

platform::Routine AnimalNavmeshMovementController::MoveRoutine() {
    if (isMoving) co_return;
    isMoving = true;
    while (true) {
        // Five draws a pass, in this order: the direction's x, y and z, the distance, the pause.
        const platform::Vec3 direction = rng.RollRandomUnitVector();
        const float distance = rng.RollRandomFloatInRange(-roamRange, roamRange);
        const platform::Vec3 position = GetTransform().Position();
        if (agent)
            agent->SetDestination(
                {position.x + direction.x * distance, position.y, position.z + direction.z * distance});
        // A wait of its own, not a shared one: every pause has a length of its own, and a shared
        // wait per length would keep one more entry for every pause ever made.
        co_await platform::WaitForSeconds{rng.RollRandomFloatInRange(PAUSE_MINIMUM, PAUSE_MAXIMUM)};
    }
}

REGISTER_COMPONENT(AnimalNavmeshMovementController);

}  // namespace game
