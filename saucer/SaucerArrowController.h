// SaucerArrowController: the direction arrow at the saucer. It points along the ground to where
// the player should fly next: the sell point when the cargo is full, the upgrade point once the
// gold first covers an upgrade, the next-level area once the level is won. It is shown by its
// scale (one or zero) and hides when there is nothing to point at, unless the level forces it
// on; while shown, its renderer goes off within a short horizontal distance of its target.
//
// The upgrade-area guidance happens once a run: it starts when the gold first reaches the
// cheapest price of a stat that can still rise (a maxed stat offers no upgrade, so it is left out
// and the guidance never starts once every stat is maxed) and ends for good when the saucer fills
// the upgrade area while being guided there.
//
// The arrow lives for the whole game: it registers on creation and before its first frame and
// never lets go.
#pragma once

#include "core/events/EventController.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

#include <cstdint>

namespace game {

class SaucerArrowController final : public platform::Component {
public:
    platform::Ref<platform::Transform> saucerParent;
    platform::Vec3 rotationCorrection{0};  // degrees, taken off the computed rotation to fit the model
    float magnitudeDisableThreshold = 0.25f;

    template <class V>
    static void Fields(V& v, SaucerArrowController& c) {
        v("saucerParent", c.saucerParent);
        v("rotationCorrection", c.rotationCorrection);
        v("magnitudeDisableThreshold", c.magnitudeDisableThreshold);
    }
    template <class O>
    static void Operations(O& o) {
        o("ToggleSelf", &SaucerArrowController::ToggleSelf);
        o("ToggleAlwaysActive", &SaucerArrowController::ToggleAlwaysActive);
    }
    void CheckData(platform::DataIssues& issues) const;

    // Shows the arrow when value or isAlwaysActive is true, else hides it.
    void ToggleSelf(bool value);
    void ToggleAlwaysActive(bool value) { isAlwaysActive = value; }

    bool IsShown() const;
    platform::Transform* PointingTarget() const { return pointingTarget.Get(); }
    platform::Renderer* ArrowRenderer() const { return arrowRenderer.Get(); }
    bool IsAlwaysActive() const { return isAlwaysActive; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool IsFull() const { return currentGrabProgress >= currentGrabMaxProgress; }
    void OnLevelInitialized(const D_Framework::Events::EventPayload& payload);
    void OnGrabbedItemCountChanged(const D_Framework::Events::EventPayload& payload);
    void OnLevelWon(const D_Framework::Events::EventPayload& payload);
    void OnUpgradeAreaToggled(const D_Framework::Events::EventPayload& payload);
    void OnGoldCountChanged(std::int32_t goldCount);

    platform::Ref<platform::Renderer> arrowRenderer;
    platform::Ref<platform::Transform> pointingTarget;
    platform::Ref<platform::Transform> currentLevelUpgradeAreaTransform;
    platform::Ref<platform::Transform> currentLevelSellAreaTransform;
    platform::Ref<platform::Transform> currentAreaNextLevelTransform;
    std::int32_t currentGrabProgress = 0;
    std::int32_t currentGrabMaxProgress = 0;
    bool isAlwaysActive = false;
    bool isLevelFinished = false;
    bool isPointingToUpgradeArea = false;
    bool hasPointedToUpgradeArea = false;
    D_Framework::Events::D_EventHandler levelInitializedAction{this, &SaucerArrowController::OnLevelInitialized};
    D_Framework::Events::D_EventHandler grabbedItemCountChangedAction{this,
                                                                      &SaucerArrowController::OnGrabbedItemCountChanged};
    D_Framework::Events::D_EventHandler levelWonAction{this, &SaucerArrowController::OnLevelWon};
    D_Framework::Events::D_EventHandler upgradeAreaToggledAction{this, &SaucerArrowController::OnUpgradeAreaToggled};
};

}  // namespace game
