// GrabbableObject: an animal standing in the level that the saucer's beam can take. While the
// beam covers it its grab progress fills, by a fixed step every frame; when the progress is full
// it becomes cargo of the beam and flies up along the beam's path into the saucer, shrinking and
// spinning, and is then hidden until the beam sells it. The beam owns the cargo; this component
// owns whether a grab may begin, the progress, the cargo place a charging grab reserves, and the
// lift.
//
// A grab request passes when the object is interactable, the BeamRadius level reaches the
// object's threshold and the beam has room; it then reserves one cargo place until the lift
// begins or the beam leaves. Only the beam leaving interrupts a grab, and only while it charges;
// while it lifts, the beam's leaving is not even heard (see StopInteraction).
// Once a lift has begun the object is no longer interactable, so a beam that leaves and comes
// back during the lift cannot register it a second time.
//
// Unless it is grabbed instantly, the object borrows a grab bar from the pool before its first
// frame and keeps it for its life: the bar follows it, shows the progress, appears when a grab
// charges and goes when the beam leaves or the lift begins. Without a bar (an instantly grabbed
// object, a pool run dry) all of that is skipped.
//
// The object follows the level start (LevelInitialized) from creation to destruction, also
// while it is hidden in the saucer: the sale hands it back to the newest level. Its stat
// handlers are kept while it is enabled; enabling it again reloads the stats. What it shares
// with the tutorial's crate is its `grab` (world/GrabSupport.h).
#pragma once

#include "core/events/EventController.h"
#include "game/GrabbableObjectType.h"
#include "game/UpgradeData.h"
#include "game/ValueCalculator.h"
#include "platform/animation/Animator.h"
#include "platform/core/Callback.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "presentation/GrabProgressBar.h"
#include "world/GrabSupport.h"
#include "world/InteractableItemBase.h"

#include <cstdint>

namespace game {

// Where an object stands in its life with the beam.
enum class GrabPhase : std::int32_t {
    Free,      // not held; its progress falls to 0
    Charging,  // held, one cargo place reserved; its progress rises
    Lifting,   // cargo, flying up the beam
    Stowed,    // cargo, hidden in the saucer
    Sold,      // launched into the recycler by a sale
};

class GrabbableObject final : public InteractableItemBase {
public:
    static constexpr float INITIAL_GRAB_PROGRESS_STEP = GrabSupport::INITIAL_GRAB_PROGRESS_STEP;
    // The animal stops walking as it leaves the ground.
    static constexpr const char* ANIMATOR_IDLE_TRIGGER_NAME = "Idle A";

    // Settings.
    platform::Ref<platform::Animator> animator;                      // optional; must answer "Idle A"
    GrabbableObjectType grabbableObjectType = GrabbableObjectType::Hen;
    std::int32_t beamLevelGrabThreshold = 0;                         // lowest BeamRadius level that can grab it
    platform::AssetRef<ValueCalculator> grabDurationCalculator;      // grab-speed value -> lift seconds
    platform::AssetRef<ValueCalculator> grabProgressStepCalculator;  // grab-speed value -> progress per frame
    bool isGrabbedInstantly = false;                                 // no charge: lifted as a grab begins
    platform::Vec2 progressBarOffset{0};  // the bar's offset from where the object stands on the canvas

    // Raised when the lift begins.
    platform::Event<> OnGrabStarted;
    // Raised every frame with the progress, also when it did not change.
    platform::Event<float> OnGrabProgressChanged;

    template <class V>
    static void Fields(V& v, GrabbableObject& c) {
        InteractableAreaFields(v, c);
        v("animator", c.animator);
        v("grabbableObjectType", c.grabbableObjectType);
        v("beamLevelGrabThreshold", c.beamLevelGrabThreshold);
        GrabSettingsFields(v, c);
    }
    void CheckData(platform::DataIssues& issues) const;

    void Interact(SaucerRay& ray) override;
    void StopInteraction(SaucerRay& ray) override;

    // The gold it brings when sold, from the object-value table in force when it was last enabled.
    float GoldValue() const { return goldValue; }
    // Back under the level's root, keeping its world position.
    void ResetObjectParent() { grab.ResetObjectParent(); }
    // True makes its collider solid, false a trigger.
    void ToggleCollider(bool value) { grab.ToggleCollider(value); }
    // Ends a lift still under way where it stands, as the sale does before it launches the
    // object: scale and collider come back, the spin stops. Does nothing without a lift.
    void StopLift();
    // The sale launched it.
    void MarkSold() { phase = GrabPhase::Sold; }

    GrabPhase Phase() const { return phase; }
    GrabProgressBar* LinkedBar() const { return grab.LinkedBar(); }
    float GrabProgress() const { return grab.GrabProgress(); }
    float GrabProgressStep() const { return grab.GrabProgressStep(); }
    float GrabDuration() const { return grab.GrabDuration(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A physical collision while nobody holds it makes it grabbable again. Replaces the area
    // base's collision dispatch: the beam only ever meets it through triggers.
    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    platform::Routine InteractionRoutine(platform::Ref<SaucerRay> ray);
    void Lift(SaucerRay& ray);
    void ReleaseReservation();
    void UpdateBeamLevel(std::int32_t level, const UpgradeData& upgradeData);

    GrabSupport grab{*this,
                     {grabDurationCalculator, grabProgressStepCalculator, isGrabbedInstantly, progressBarOffset},
                     OnGrabProgressChanged};
    std::int32_t currentBeamLevel = 0;
    float goldValue = 0;
    GrabPhase phase = GrabPhase::Free;
    // The beam this object holds a cargo place on, while it does; released once, by whoever
    // ends the charge first (the lift, the beam leaving, the object going away).
    platform::Ref<SaucerRay> reservedOn;
};

}  // namespace game
