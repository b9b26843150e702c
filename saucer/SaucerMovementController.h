// SaucerMovementController: flies the saucer. On every physics step in which the joystick is
// deflected (InputCommencing) it turns the saucer to face the input and moves its rigid body
// forward; the speed is the base speed times the Speed upgrade's value, times a factor while the
// cargo is full. Every frame it zeroes the body's velocity, so the saucer stops as soon as the
// input does and never drifts after a collision.
#pragma once

#include "core/events/EventController.h"
#include "game/UpgradeData.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"

#include <cstdint>

namespace game {

class GameStatsController;

class SaucerMovementController final : public platform::Component {
public:
    float movementSpeed = 1;         // setting: world units per second at full deflection
    float fullSpeedUpFactor = 1.5f;  // setting: speed factor while the cargo is full

    template <class V>
    static void Fields(V& v, SaucerMovementController& c) {
        v("movementSpeed", c.movementSpeed);
        v("fullSpeedUpFactor", c.fullSpeedUpFactor);
    }

    // Speeds and factors are not negative: the saucer flies the way it faces.
    void CheckData(platform::DataIssues& issues) const;

    // The speed in world units per second at full deflection, all factors included.
    float CurrentSpeed() const { return movementSpeed * speedMultiplier * speedUpFullMultiplier; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnInputCommencing(const D_Framework::Events::EventPayload& payload);
    void OnGameSequenceStarted(const D_Framework::Events::EventPayload& payload);
    void OnGrabbedItemCountChanged(const D_Framework::Events::EventPayload& payload);
    void OnSpeedValueChanged(std::int32_t level, const UpgradeData& data);

    platform::Ref<platform::RigidBody> rb;
    platform::Ref<GameStatsController> stats;  // while subscribed to it
    float speedMultiplier = 1;
    float speedUpFullMultiplier = 1;
    D_Framework::Events::D_EventHandler inputCommencingAction{this, &SaucerMovementController::OnInputCommencing};
    D_Framework::Events::D_EventHandler gameSequenceStartedAction{this,
                                                                  &SaucerMovementController::OnGameSequenceStarted};
    D_Framework::Events::D_EventHandler grabbedItemCountChangedAction{
        this, &SaucerMovementController::OnGrabbedItemCountChanged};
};

}  // namespace game
