// EventController: the event bus. Senders raise an ObservedEventType with a payload; every
// listener registered for it is called at once, in registration order, before the call returns.
// Listeners are identified by owner and handler. A dispatch walks the list as it was when the
// dispatch began, skipping listeners whose owner was destroyed meanwhile; a failing listener is
// not caught, and the ones behind it are not called.
#pragma once

#include "core/Singleton.h"
#include "core/events/EventPayload.h"
#include "core/events/ObservedEventType.h"
#include "platform/core/Callback.h"

#include <array>

namespace D_Framework::Events {

using D_EventHandler = platform::Callback<void(const EventPayload&)>;

class EventController final : public Singleton<EventController> {
public:
    // Each reaches the one bus through Instance(), which creates it on first use; once the bus
    // was destroyed at the end of the run they do nothing.
    static void AddListener(ObservedEventType observedEventType, const D_EventHandler& callback);
    static void RemoveListener(ObservedEventType observedEventType, const D_EventHandler& callback);
    static void TriggerEvent(ObservedEventType observedEventType, const EventPayload& param = {});

private:
    using ListenerList = platform::Event<const EventPayload&>;
    static ListenerList* Listeners(ObservedEventType observedEventType);

    // Indexed by the event's number: the cheapest map there is for a closed enumeration.
    std::array<ListenerList, OBSERVED_EVENT_TYPE_COUNT> listeners;
};

}  // namespace D_Framework::Events
