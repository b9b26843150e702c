#include "saucer/SaucerRay.h"

#include "core/Yield_Utilities.h"
#include "game/GameStatsController.h"
#include "game/Level.h"
#include "game/LevelController.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/TweenManager.h"
#include "presentation/GameSounds.h"
#include "presentation/VibrationController.h"
#include "world/GrabbableObject.h"

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::EventPayload;
using D_Framework::Events::GrabbedItemCountChangedData;
using D_Framework::Events::ObservedEventType;
using D_Framework::Events::SellFinishedData;
using platform::Vec3;

namespace {

// The visual cone's model is 300 times wider than the catch volume it shows.
constexpr float BEAM_VISUAL_SCALE_DIVISOR = 300;
// Each sold object makes one hop of this height into the recycler.
constexpr float RECYCLE_JUMP_HEIGHT = 0.5f;

}  // namespace

void SaucerRay::CheckData(platform::DataIssues& issues) const {
    if (!beamOrigin) issues.Error("beamOrigin", "the point where grabbed objects end their flight is missing");
    if (!beamParent) issues.Error("beamParent", "the parent of travelling objects is missing");
    if (!beamVisual) issues.Error("beamVisual", "the beam's visual cone is missing");
    for (std::size_t i = 0; i < beamWaypoints.size(); ++i)
        if (!beamWaypoints[i]) issues.Error(fmt::format("beamWaypoints/{0}", i), "no waypoint given");
    if (!(recycleItemStepDuration > 0))
        issues.Error("recycleItemStepDuration", "expected a duration of more than 0 seconds");
}

Vec3 SaucerRay::BeamOriginPosition() const { return beamOrigin ? beamOrigin->LocalPosition() : Vec3{0}; }

std::span<const Vec3> SaucerRay::BeamWaypointPositions() {
    waypointPositions.clear();
    for (const auto& waypoint : beamWaypoints)
        if (waypoint) waypointPositions.push_back(waypoint->LocalPosition());
    waypointPositions.push_back(BeamOriginPosition());
    return waypointPositions;
}

void SaucerRay::UnregisterPreliminaryObject() {
    if (preliminaryObjectCount > 0) --preliminaryObjectCount;
}

void SaucerRay::RegisterGrabbedObject(platform::Ref<GrabbableObject> interactable) {
    grabbedObjects.push_back(interactable);
    ++liftedCount;
    AnnounceCargo();
}

void SaucerRay::Awake() { EventController::AddListener(ObservedEventType::FillAreaEntered, inputStoppedAction); }

void SaucerRay::Start() {
    stats = GameStatsController::Instance();
    if (stats) {
        stats->OnCapacityValueChanged.Add({this, &SaucerRay::OnCapacityValueChanged});
        stats->OnBeamRadiusValueChanged.Add({this, &SaucerRay::OnBeamRadiusValueChanged});
        stats->ForceReloadStatState();
    }
    AnnounceCargo();
}

void SaucerRay::OnDisable() {
    if (stats) {
        stats->OnCapacityValueChanged.Remove({this, &SaucerRay::OnCapacityValueChanged});
        stats->OnBeamRadiusValueChanged.Remove({this, &SaucerRay::OnBeamRadiusValueChanged});
    }
    stats = {};
    EventController::RemoveListener(ObservedEventType::FillAreaEntered, inputStoppedAction);
}

void SaucerRay::OnFillAreaEntered(const EventPayload& /*payload*/) { OnRayRemoved.Invoke(); }

void SaucerRay::OnCapacityValueChanged(std::int32_t /*level*/, const UpgradeData& data) {
    grabCapacity = platform::TruncateSaturating(data.data);
    AnnounceCargo();
}

void SaucerRay::OnBeamRadiusValueChanged(std::int32_t /*level*/, const UpgradeData& data) {
    const float radius = data.data;
    platform::Transform& transform = GetTransform();
    transform.SetLocalScale(Vec3{radius, radius, transform.LocalScale().z});
    if (beamVisual) {
        const Vec3 visual = beamVisual->LocalScale();
        beamVisual->SetLocalScale(
            Vec3{radius / BEAM_VISUAL_SCALE_DIVISOR, visual.y, radius / BEAM_VISUAL_SCALE_DIVISOR});
    }
}

void SaucerRay::AnnounceCargo(std::int32_t count) const {
    EventController::TriggerEvent(ObservedEventType::GrabbedItemCountChanged,
                                  GrabbedItemCountChangedData{count, grabCapacity});
}

void SaucerRay::StartRecycleRoutine(const platform::Transform& recycleTargetPosition) {
    if (grabbedObjects.empty()) return;
    StartCoroutine(RecycleRoutine(recycleTargetPosition.Position()));
}

platform::Routine SaucerRay::RecycleRoutine(Vec3 recyclePosition) {
    if (isRecycling) co_return;
    isRecycling = true;
    goldRewardSum = 0;
    const LevelController* levels = LevelController::Instance();
    saleLevel = levels ? levels->CurrentLevel() : nullptr;

    // The count is read anew at every step: what becomes cargo during the sale is sold by it.
    for (std::size_t i = 0; i < grabbedObjects.size(); ++i) {
        if (GrabbableObject* object = grabbedObjects[i].Get()) Launch(*object, recyclePosition);
        AnnounceCargo(static_cast<std::int32_t>(grabbedObjects.size() - i - 1));
        // The jump lasts as long as this wait, and tweens advance before routines resume: the
        // object has landed when the next step begins.
        co_await D_Framework::Yield_Utilities::Get(recycleItemStepDuration);
    }

    const SellFinishedData sold{GrabbedObjectCount(), goldRewardSum};
    ++sales.count;
    sales.objectsSold += sold.soldItemCount;
    sales.valueSold += sold.soldItemValue;
    EventController::TriggerEvent(ObservedEventType::SellFinished, sold);
    // The last step announced the empty cargo already.
    grabbedObjects.clear();
    saleLevel = {};
    isRecycling = false;
}

void SaucerRay::Launch(GrabbableObject& object, Vec3 recyclePosition) {
    object.ToggleInteractability(false);
    // A lift still under way would go on moving the object it no longer owns.
    object.StopLift();
    // Still under the beam parent: it starts from the origin inside the saucer.
    platform::Transform& transform = object.GetTransform();
    transform.SetLocalPosition(BeamOriginPosition());
    // Its enable reactions reload the stats, which re-announces the full cargo before this
    // step's announcement.
    object.GetGameObject().SetActive(true);
    object.ToggleCollider(false);
    object.ResetObjectParent();
    object.MarkSold();

    const platform::Ref<GrabbableObject> launched = object;
    GetScene()
        .Service<platform::TweenManager>()
        .DoJump(transform, recyclePosition, RECYCLE_JUMP_HEIGHT, 1, recycleItemStepDuration)
        .SetLink(*this)
        .OnComplete([this, launched] {
            if (saleLevel) saleLevel->TryWin();
            goldRewardSum += launched->GoldValue();
            launched->GetGameObject().SetActive(false);
            if (VibrationController* vibration = VibrationController::Instance()) vibration->VibrateMedium();
            if (GameSounds* sounds = GameSounds::Instance()) sounds->AnimalRecycled();
        });
}

REGISTER_COMPONENT(SaucerRay);

}  // namespace game
