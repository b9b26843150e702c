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
// grab-speed handler while it is enabled. What it shares with an animal is its `grab`
// (world/GrabSupport.h).
#pragma once

#include "game/ValueCalculator.h"
#include "platform/core/Callback.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "presentation/GrabProgressBar.h"
#include "world/GrabSupport.h"
#include "world/InteractableItemBase.h"

namespace game {

class TutorialGrabbableObject final : public InteractableItemBase {
public:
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
        GrabSettingsFields(v, c);
    }
    void CheckData(platform::DataIssues& issues) const;

    void Interact(SaucerRay& ray) override;
    void StopInteraction(SaucerRay& ray) override;

    // Back under the level's root, keeping its world position.
    void ResetObjectParent() { grab.ResetObjectParent(); }
    // True makes its collider solid, false a trigger.
    void ToggleCollider(bool value) { grab.ToggleCollider(value); }

    bool IsBeingGrabbed() const { return grab.IsBeingGrabbed(); }
    bool IsLifting() const { return grab.Lift().IsActive(); }
    float GrabProgress() const { return grab.GrabProgress(); }
    float GrabProgressStep() const { return grab.GrabProgressStep(); }
    float GrabDuration() const { return grab.GrabDuration(); }
    GrabProgressBar* LinkedBar() const { return grab.LinkedBar(); }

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

    GrabSupport grab{*this,
                     {grabDurationCalculator, grabProgressStepCalculator, isGrabbedInstantly, progressBarOffset},
                     OnGrabProgressChanged};
};

}  // namespace game
