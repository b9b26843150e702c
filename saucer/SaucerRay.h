// SaucerRay: the saucer's beam, on a child object of the saucer whose trigger volume is the
// catch area. It keeps the cargo (the grabbed objects, the places reserved by grabs that are
// still charging, the capacity from the Capacity upgrade), supplies the path up the beam and the
// parent that travelling objects attach to, sizes its catch volume and its visual cone from the
// BeamRadius upgrade, and publishes every change of the cargo count as GrabbedItemCountChanged.
//
// The sale at the recycler is a routine of the beam: the cargo jumps one object per step into
// the recycler, each landing scores one point on the level the sale began on and adds the
// object's gold to the sale, and SellFinished tells the count and the gold at the end. Objects
// that become cargo while a sale runs are sold by it too; a second sale asked for meanwhile is
// dropped.
//
// The BeamRadius upgrade sets this object's own local scale, so whatever else scales the beam
// (its extension as the saucer flies) must scale a parent of it, never this object.
#pragma once

#include "core/events/EventController.h"
#include "game/UpgradeData.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"

#include <cstdint>
#include <span>
#include <vector>

namespace game {

class GameStatsController;
class GrabbableObject;
class Level;

class SaucerRay final : public platform::Component {
public:
    // Settings. The origin and the waypoints lie in the beam parent's space.
    platform::Ref<platform::Transform> beamOrigin;
    platform::Ref<platform::Transform> beamParent;
    platform::Ref<platform::Transform> beamVisual;
    std::vector<platform::Ref<platform::Transform>> beamWaypoints;  // from the ground up to the origin
    float recycleItemStepDuration = 0.25f;  // each sale jump, and the pause between two launches

    // Invoked whenever a fill area is entered.
    platform::Event<> OnRayRemoved;
    // Invoked when a grabbed object's flight into the saucer ends.
    platform::Event<> OnItemGrabbed;

    template <class V>
    static void Fields(V& v, SaucerRay& c) {
        v("beamOrigin", c.beamOrigin);
        v("beamParent", c.beamParent);
        v("beamVisual", c.beamVisual);
        v("beamWaypoints", c.beamWaypoints);
        v("recycleItemStepDuration", c.recycleItemStepDuration);
    }
    void CheckData(platform::DataIssues& issues) const;

    platform::Vec3 BeamOriginPosition() const;
    platform::Transform* BeamParent() const { return beamParent.Get(); }
    // The path up the beam: the waypoints' local positions in order, then the origin's. The
    // list is the beam's own, made anew on every call without allocating once it has its size:
    // use it before asking again. A path tween from where the caller stands runs through it.
    std::span<const platform::Vec3> BeamWaypointPositions();

    // Grabs still charging count against the capacity.
    bool IsFull() const { return GrabbedObjectCount() + preliminaryObjectCount >= grabCapacity; }
    bool IsFullGrabbedObjects() const { return GrabbedObjectCount() >= grabCapacity; }

    std::int32_t GrabbedObjectCount() const { return static_cast<std::int32_t>(grabbedObjects.size()); }
    std::int32_t GrabCapacity() const { return grabCapacity; }
    std::int32_t PreliminaryObjectCount() const { return preliminaryObjectCount; }

    void RegisterPreliminaryObject() { ++preliminaryObjectCount; }
    // Never below zero: a grab that ends without having reserved a place does no harm.
    void UnregisterPreliminaryObject();
    // Appends to the cargo without a capacity test (a grab asks IsFull before it starts), counts
    // the object as lifted and announces the new count.
    void RegisterGrabbedObject(platform::Ref<GrabbableObject> interactable);
    void FinishGrab() { OnItemGrabbed.Invoke(); }

    // Sells the cargo into the recycler at the target's position of now; nothing when the cargo
    // is empty or a sale runs already.
    void StartRecycleRoutine(const platform::Transform& recycleTargetPosition);
    bool IsRecycling() const { return isRecycling; }

    // The objects that became cargo in the run; no sale can sell more than these.
    std::int32_t LiftedCount() const { return liftedCount; }

    // What the sales of the run came to.
    struct SalesRecord {
        std::int32_t count = 0;
        std::int32_t objectsSold = 0;
        float valueSold = 0;
    };
    const SalesRecord& Sales() const { return sales; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void OnFillAreaEntered(const D_Framework::Events::EventPayload& payload);
    void OnCapacityValueChanged(std::int32_t level, const UpgradeData& data);
    void OnBeamRadiusValueChanged(std::int32_t level, const UpgradeData& data);
    void AnnounceCargo() const { AnnounceCargo(GrabbedObjectCount()); }
    void AnnounceCargo(std::int32_t count) const;
    platform::Routine RecycleRoutine(platform::Vec3 recyclePosition);
    void Launch(GrabbableObject& object, platform::Vec3 recyclePosition);

    // The cargo in the order of registration; only a sale empties it.
    std::vector<platform::Ref<GrabbableObject>> grabbedObjects;
    std::vector<platform::Vec3> waypointPositions;  // what BeamWaypointPositions gave last
    std::int32_t grabCapacity = 0;
    std::int32_t preliminaryObjectCount = 0;
    bool isRecycling = false;
    // The running sale: the gold of the objects landed so far and the level it scores on. A
    // sale that outlasts its level (the saucer flew on to the next) scores nowhere else.
    float goldRewardSum = 0;
    platform::Ref<Level> saleLevel;
    SalesRecord sales;
    std::int32_t liftedCount = 0;
    platform::Ref<GameStatsController> stats;  // while subscribed to it
    D_Framework::Events::D_EventHandler inputStoppedAction{this, &SaucerRay::OnFillAreaEntered};
};

}  // namespace game
