#include "saucer/SaucerMovementController.h"

#include "game/GameStatsController.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

#include <cmath>
#include <variant>

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::EventPayload;
using D_Framework::Events::GameSequenceStartedData;
using D_Framework::Events::GrabbedItemCountChangedData;
using D_Framework::Events::ObservedEventType;
using platform::Vec2;
using platform::Vec3;

void SaucerMovementController::CheckData(platform::DataIssues& issues) const {
    if (!(movementSpeed >= 0)) issues.Error("movementSpeed", "a speed cannot be negative");
    if (!(fullSpeedUpFactor >= 0)) issues.Error("fullSpeedUpFactor", "a speed factor cannot be negative");
}

void SaucerMovementController::Awake() {
    EventController::AddListener(ObservedEventType::InputCommencing, inputCommencingAction);
    EventController::AddListener(ObservedEventType::GameSequenceStarted, gameSequenceStartedAction);
    EventController::AddListener(ObservedEventType::GrabbedItemCountChanged, grabbedItemCountChangedAction);
    rb = GetComponent<platform::RigidBody>();
}

void SaucerMovementController::Start() {
    stats = GameStatsController::Instance();
    if (!stats) return;
    stats->OnSpeedValueChanged.Add({this, &SaucerMovementController::OnSpeedValueChanged});
    // The other subscribers may have asked for their reload before this Start: ask for one too,
    // or the Speed upgrade would count only from the next purchase on.
    stats->ForceReloadStatState();
}

void SaucerMovementController::Update() {
    if (rb) rb->SetVelocity(Vec3{0});
}

void SaucerMovementController::OnDisable() {
    if (stats) stats->OnSpeedValueChanged.Remove({this, &SaucerMovementController::OnSpeedValueChanged});
    stats = {};
    EventController::RemoveListener(ObservedEventType::InputCommencing, inputCommencingAction);
}

void SaucerMovementController::OnDestroy() {
    // Kept while merely disabled, as the saucer still has to follow the game's start and its
    // cargo; gone with the component, so the bus never calls a freed handler.
    EventController::RemoveListener(ObservedEventType::GameSequenceStarted, gameSequenceStartedAction);
    EventController::RemoveListener(ObservedEventType::GrabbedItemCountChanged, grabbedItemCountChangedAction);
}

void SaucerMovementController::OnInputCommencing(const EventPayload& payload) {
    const Vec2 input = std::get<Vec2>(payload);
    platform::Transform& transform = GetTransform();

    // Joystick up faces world +z (yaw 0), right faces +x (yaw 90).
    const float angle = glm::degrees(std::atan2(-input.x, -input.y)) + 180.0f;
    transform.SetEulerAngles(Vec3{0, angle, 0});

    if (!rb) return;
    const float distance = glm::length(input) * CurrentSpeed() * GetTime().fixedDeltaTime;
    rb->MovePosition(transform.Position() + transform.Forward() * distance);
}

void SaucerMovementController::OnGameSequenceStarted(const EventPayload& payload) {
    GetTransform().SetPosition(std::get<GameSequenceStartedData>(payload).saucerStartPosition);
}

void SaucerMovementController::OnGrabbedItemCountChanged(const EventPayload& payload) {
    const auto& cargo = std::get<GrabbedItemCountChangedData>(payload);
    speedUpFullMultiplier = cargo.grabbedObjectCount >= cargo.grabbedObjectMaxCount ? fullSpeedUpFactor : 1.0f;
}

void SaucerMovementController::OnSpeedValueChanged(std::int32_t /*level*/, const UpgradeData& data) {
    speedMultiplier = data.data;
}

REGISTER_COMPONENT(SaucerMovementController);

}  // namespace game
