#include "saucer/SaucerRay.h"

#include "game/GameStatsController.h"
#include "platform/core/Format.h"
#include "platform/core/TypeRegistry.h"

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::EventPayload;
using D_Framework::Events::GrabbedItemCountChangedData;
using D_Framework::Events::ObservedEventType;
using platform::Vec3;

namespace {

// The visual cone's model is 300 times wider than the catch volume it shows.
constexpr float BEAM_VISUAL_SCALE_DIVISOR = 300;

}  // namespace

void SaucerRay::CheckData(platform::DataIssues& issues) const {
    if (!beamOrigin) issues.Error("beamOrigin", "the point where grabbed objects end their flight is missing");
    if (!beamParent) issues.Error("beamParent", "the parent of travelling objects is missing");
    if (!beamVisual) issues.Error("beamVisual", "the beam's visual cone is missing");
    for (std::size_t i = 0; i < beamWaypoints.size(); ++i)
        if (!beamWaypoints[i]) issues.Error(fmt::format("beamWaypoints/{0}", i), "no waypoint given");
}

Vec3 SaucerRay::BeamOriginPosition() const { return beamOrigin ? beamOrigin->LocalPosition() : Vec3{0}; }

std::vector<Vec3> SaucerRay::BeamWaypointPositions() const {
    std::vector<Vec3> positions;
    positions.reserve(beamWaypoints.size() + 1);
    for (const auto& waypoint : beamWaypoints)
        if (waypoint) positions.push_back(waypoint->LocalPosition());
    positions.push_back(BeamOriginPosition());
    return positions;
}

void SaucerRay::UnregisterPreliminaryObject() {
    if (preliminaryObjectCount > 0) --preliminaryObjectCount;
}

void SaucerRay::RegisterGrabbedObject(platform::Ref<GrabbableObject> interactable) {
    grabbedObjects.push_back(interactable);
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

void SaucerRay::AnnounceCargo() const {
    EventController::TriggerEvent(ObservedEventType::GrabbedItemCountChanged,
                                  GrabbedItemCountChangedData{GrabbedObjectCount(), grabCapacity});
}

REGISTER_COMPONENT(SaucerRay);

}  // namespace game
