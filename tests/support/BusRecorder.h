// Test helper: listens to some kinds of event-bus news and keeps what it heard, in order. Header
// only, for the test binaries of the framework and gameplay layers.
#pragma once

#include "core/events/EventController.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class BusRecorder {
public:
    using ObservedEventType = D_Framework::Events::ObservedEventType;
    using EventPayload = D_Framework::Events::EventPayload;

    struct Heard {
        ObservedEventType type;
        EventPayload payload;
    };

    explicit BusRecorder(std::initializer_list<ObservedEventType> types) {
        for (ObservedEventType type : types) {
            auto& listener = *listeners_.emplace_back(std::make_unique<Listener>(*this, type));
            D_Framework::Events::EventController::AddListener(type, listener.handler);
        }
    }
    ~BusRecorder() {
        for (const auto& listener : listeners_)
            D_Framework::Events::EventController::RemoveListener(listener->type, listener->handler);
    }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    std::size_t Count(ObservedEventType type) const {
        std::size_t count = 0;
        for (const Heard& h : heard)
            if (h.type == type) ++count;
        return count;
    }
    void Clear() { heard.clear(); }

    std::vector<Heard> heard;
    // Called as each event arrives, to look at the sender's state at that moment.
    std::function<void(const Heard&)> onHeard;

private:
    struct Listener {
        Listener(BusRecorder& owner, ObservedEventType type) : owner(owner), type(type) {}
        void Hear(const EventPayload& payload) {
            owner.heard.push_back({type, payload});
            if (owner.onHeard) owner.onHeard(owner.heard.back());
        }
        BusRecorder& owner;
        ObservedEventType type;
        D_Framework::Events::D_EventHandler handler{this, &Listener::Hear};
    };
    std::vector<std::unique_ptr<Listener>> listeners_;
};
