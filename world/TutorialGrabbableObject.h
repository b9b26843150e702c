// TutorialGrabbableObject: the one object the first tutorial level teaches the grab with. The
// beam grabs it as it grabs an animal (the progress fills while the beam covers it, then it flies
// up the beam's path into the saucer, shrinking and spinning), but it is never cargo: it needs no
// beam level, takes no cargo place and is not sold; when its lift completes it scores one point
// on the current level and is hidden.
//
// Unlike an animal's, its lift is cut when the beam leaves: it then stays where the lift left it,
// under the beam's parent node, at its own scale, and a later grab charges again from its
// progress and lifts from where it is. Its collider stays as it is throughout (see Lift). Since
// the beam's leaving cuts the lift, the object must stay within the beam all the way to the
// beam's origin: give it a collider centred on its own position (a model around its middle).
//
// Unless it is grabbed instantly it borrows a grab bar from the pool before its first frame and
// keeps it for its life. It follows the level start from creation to destruction and keeps its
// grab-speed handler while it is enabled.
#pragma once

#include "core/D_Rotator.h"
#include "core/events/EventController.h"
#include "game/UpgradeData.h"
#include "game/ValueCalculator.h"
#include "platform/core/Callback.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "presentation/GrabProgressBar.h"
#include "world/InteractableItemBase.h"

#include <cstdint>

namespace game {

class GameStatsController;

class TutorialGrabbableObject final : public InteractableItemBase {
public:
    static constexpr float INITIAL_GRAB_PROGRESS_STEP = 0.025f;
    // The object arrives in the saucer at this part of its size.
    static constexpr float LIFT_END_SCALE = 0.3f;

    // Settings.
    platform::Vec2 progressBarOffset{0};  // the bar's offset from where the object stands on the canvas
    platform::AssetRef<ValueCalculator> grabDurationCalculator;      // grab-speed value -> lift seconds
    platform::AssetRef<ValueCalculator> grabProgressStepCalculator;  // grab-speed value -> progress per frame
    bool isGrabbedInstantly = false;

    // Raised when the lift begins.
    platform::Event<> OnGrabStarted;
    // Raised every frame with the progress.
    platform::Event<float> OnGrabProgressChanged;

    template <class V>
    static void Fields(V& v, TutorialGrabbableObject& c) {
        InteractableAreaFields(v, c);
        v("progressBarOffset", c.progressBarOffset);
        v("grabDurationCalculator", c.grabDurationCalculator);
        v("grabProgressStepCalculator", c.grabProgressStepCalculator);
        v("isGrabbedInstantly", c.isGrabbedInstantly);
    }
    void CheckData(platform::DataIssues& issues) const;

    void Interact(SaucerRay& ray) override;
    void StopInteraction(SaucerRay& ray) override;

    // Back under the level's root, keeping its world position.
    void ResetObjectParent();
    // True makes its collider solid, false a trigger.
    void ToggleCollider(bool value);

    bool IsBeingGrabbed() const { return isBeingGrabbed; }
    bool IsLifting() const { return grabTween.IsActive(); }
    float GrabProgress() const { return grabProgress; }
    float GrabProgressStep() const { return grabProgressStep; }
    float GrabDuration() const { return grabDuration; }
    GrabProgressBar* LinkedBar() const { return linkedHealthBar.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A physical collision while nobody holds it makes it grabbable again.
    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    platform::Routine InteractionRoutine(platform::Ref<SaucerRay> ray);
    void Lift(SaucerRay& ray);
    void ToggleBar(bool value, float transitionDuration) const;
    void OnLevelInitialized(const D_Framework::Events::EventPayload& payload);
    void UpdateGrabSpeed(std::int32_t level, const UpgradeData& upgradeData);

    float grabProgressStep = INITIAL_GRAB_PROGRESS_STEP;
    float grabDuration = 1;
    platform::Vec3 initialScale{1};
    platform::Ref<D_Framework::D_Rotator> rotator;
    platform::Ref<platform::Collider> grabbableObjectCollider;
    platform::TweenHandle grabTween;
    bool isBeingGrabbed = false;
    float grabProgress = 0;
    // The last interaction routine started; never cleared, so a grab stop also cuts a lift.
    platform::RoutineHandle interactionRoutineHandle;
    platform::Ref<GrabProgressBar> linkedHealthBar;  // borrowed from the pool for the object's life
    platform::Ref<platform::Transform> defaultParentTransform;
    platform::Ref<GameStatsController> stats;  // while subscribed to it
    D_Framework::Events::D_EventHandler levelInitializedAction{this, &TutorialGrabbableObject::OnLevelInitialized};
};

}  // namespace game
