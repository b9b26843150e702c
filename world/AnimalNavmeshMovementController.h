// AnimalNavmeshMovementController: roams the animal over the level's navigation mesh. Every few
// seconds its agent is sent up to roamRange along each axis from where the animal stands (a point
// beyond a fence is taken to the nearest point on the mesh); the animal walks there around the
// obstacles while its animator plays "Walk", and stands with "Idle A" once there.
//
// When the beam takes hold of it the routine stops, but the agent keeps walking to where it was
// heading; when the beam lets go a new routine starts. Once the controller is disabled (the
// animal's object is deactivated at the end of its lift) it stays disabled, agent and all: a lifted
// animal never roams again.
#pragma once

#include "platform/nav/NavMeshAgent.h"
#include "world/AnimalMovementControllerBase.h"

namespace game {

class AnimalNavmeshMovementController final : public AnimalMovementControllerBase {
public:
    // Closer to its destination than this, the animal stands.
    static constexpr float ARRIVED_DISTANCE = 0.05f;
    // The pause after each new destination is drawn from this range, in seconds.
    static constexpr float PAUSE_MINIMUM = 2.25f;
    static constexpr float PAUSE_MAXIMUM = 4.25f;

    float agentMovementSpeed = 1;  // world units a second; setting
    float agentTurnSpeed = 1;      // degrees a second; setting

    template <class V>
    static void Fields(V& v, AnimalNavmeshMovementController& c) {
        BaseFields(v, c);
        v("agentMovementSpeed", c.agentMovementSpeed);
        v("agentTurnSpeed", c.agentTurnSpeed);
    }
    void CheckData(platform::DataIssues& issues) const;

    platform::NavMeshAgent* Agent() const { return agent.Get(); }
    // Not yet within ARRIVED_DISTANCE of its agent's destination.
    bool IsWalking() const override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    // Stopping it leaves the agent its destination: a held animal walks on to where it was heading.
    platform::Routine MoveRoutine() override;

private:
    platform::Ref<platform::NavMeshAgent> agent;
};

}  // namespace game
