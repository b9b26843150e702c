/*
 * Listens for cargo counts while enabled and hands each count, with its maximum, to the capacity
 * bar.
 */
#include "presentation/CapacityProgressRelay.h"

#include "platform/core/TypeRegistry.h"

#include <variant>

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::EventPayload;
using D_Framework::Events::GrabbedItemCountChangedData;
using D_Framework::Events::ObservedEventType;

void CapacityProgressRelay::CheckData(platform::DataIssues& issues) const {
    if (!capacityProgressBar) issues.Error("capacityProgressBar", "no capacity bar given");
}

void CapacityProgressRelay::OnEnable() {
    EventController::AddListener(ObservedEventType::GrabbedItemCountChanged, grabbedItemCountChangedAction);
}

void CapacityProgressRelay::OnDisable() {
    // Has to name the same event type and handler as OnEnable to undo its registration.
    EventController::RemoveListener(ObservedEventType::GrabbedItemCountChanged, grabbedItemCountChangedAction);
}

void CapacityProgressRelay::OnGrabbedItemCountChanged(const EventPayload& payload) {
    // std::get throws when the payload holds another type, so this handler may only be registered
    // for events that carry GrabbedItemCountChangedData.
    const auto& cargo = std::get<GrabbedItemCountChangedData>(payload);
    if (capacityProgressBar)
        capacityProgressBar->UpdateCapacityProgress(cargo.grabbedObjectCount, cargo.grabbedObjectMaxCount);
}

REGISTER_COMPONENT(CapacityProgressRelay);

}  // namespace game
