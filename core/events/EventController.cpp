/*
 * Adding, removing and triggering all resolve the event to its listener list through Listeners,
 * and do nothing when that gives null.
 */
#include "core/events/EventController.h"

namespace D_Framework::Events {

EventController::ListenerList* EventController::Listeners(ObservedEventType observedEventType) {
    const auto index = static_cast<std::size_t>(observedEventType);
    EventController* bus = Instance();
    // The cast turns a negative number into a huge one, so this single comparison rejects values
    // below 0 as well as 12 and above.
    if (!bus || index >= OBSERVED_EVENT_TYPE_COUNT) return nullptr;
    return &bus->listeners[index];
}

void EventController::AddListener(ObservedEventType observedEventType, const D_EventHandler& callback) {
    if (ListenerList* list = Listeners(observedEventType)) list->Add(callback);
}

void EventController::RemoveListener(ObservedEventType observedEventType, const D_EventHandler& callback) {
    if (ListenerList* list = Listeners(observedEventType)) list->Remove(callback);
}

void EventController::TriggerEvent(ObservedEventType observedEventType, const EventPayload& param) {
    if (ListenerList* list = Listeners(observedEventType)) list->Invoke(param);
}

}  // namespace D_Framework::Events
