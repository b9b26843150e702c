/*
 * Reports the area's fill and the saucer's exit through one shared event, told apart only by its
 * bool.
 */
#include "world/UpgradeArea.h"

#include "core/events/EventController.h"
#include "platform/core/TypeRegistry.h"

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::ObservedEventType;

void UpgradeArea::StopInteraction(Saucer& interactionTarget) {
    // The base handles the exit first; false is sent once it returns.
    FillAreaBase::StopInteraction(interactionTarget);
    EventController::TriggerEvent(ObservedEventType::UpgradeAreaToggled, false);
}

void UpgradeArea::FillCompleteInteract(Saucer& /*interactionTarget*/) {
    EventController::TriggerEvent(ObservedEventType::UpgradeAreaToggled, true);
}

REGISTER_COMPONENT(UpgradeArea);

}  // namespace game
