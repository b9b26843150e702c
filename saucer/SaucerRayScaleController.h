// SaucerRayScaleController: extends and retracts the beam. The beam stays collapsed until the
// first touch on the joystick, retracts while the saucer stands in a fill area (recycling,
// upgrade, next level) and extends again once it has left. It scales its own object, the beam's
// root: a retracted beam's catch volume is scaled away with it and grabs nothing.
//
// The step is per rendered frame, not per second: with the default step the beam extends fully
// in 20 frames and retracts in 20.
//
// It sits on a strict ancestor of the SaucerRay object: the BeamRadius upgrade sets the SaucerRay
// object's own scale, which this controller's per-frame scale would overwrite.
//
// It keeps the fill areas the saucer is inside (each entered and not yet left), so that a touch
// while standing in one (a tap on an upgrade button) does not extend the beam there. An area
// destroyed under the saucer sends no exit; once gone it no longer counts. It lives for the whole
// game and never lets go of its listeners.
#pragma once

#include "core/events/EventController.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <vector>

namespace game {

class SaucerRayScaleController final : public platform::Component {
public:
    float progressDelta = 0.05f;  // progress per rendered frame

    template <class V>
    static void Fields(V& v, SaucerRayScaleController& c) {
        v("progressDelta", c.progressDelta);
    }
    // The step must move the beam; the beam must sit below this object, not on it.
    void CheckData(platform::DataIssues& issues) const;

    float Progress() const { return progress; }

protected:
    void Awake() override;
    void Update() override;

private:
    void OnInputStarted(const D_Framework::Events::EventPayload& payload);
    void OnFillAreaEntered(const D_Framework::Events::EventPayload& payload);
    void OnFillAreaExited(const D_Framework::Events::EventPayload& payload);

    float progress = 0;
    bool isGainingProgress = false;
    platform::Vec3 initialScale{1};
    // Whether the saucer stands in an area that still exists; forgets the gone ones.
    bool IsInsideFillArea();

    std::vector<platform::Ref<platform::Transform>> fillAreasInside;  // one entry per entry not yet left
    D_Framework::Events::D_EventHandler inputStartedAction{this, &SaucerRayScaleController::OnInputStarted};
    D_Framework::Events::D_EventHandler fillAreaEnteredAction{this, &SaucerRayScaleController::OnFillAreaEntered};
    D_Framework::Events::D_EventHandler fillAreaExitedAction{this, &SaucerRayScaleController::OnFillAreaExited};
};

}  // namespace game
