/*
 * Keeps queued input events in due order and, once a frame, turns those that have come due into
 * pointer state, key names and calls to the router. Queue inserts behind the delivered part,
 * RunFrame clears the frame's flags and then drains, and Apply updates the state before it calls
 * the router or the key listeners. The observer alone hears of an event before the state changes.
 */
#include "platform/ui/Input.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// A frame rarely sees more; the lists grow if one does.
constexpr std::size_t EXPECTED_EVENTS = 64;
constexpr std::size_t EXPECTED_KEYS = 8;

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values, which a plain char may hold, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

Input::Input() {
    queue_.reserve(EXPECTED_EVENTS);
    keysDown_.reserve(EXPECTED_KEYS);
}

bool Input::GetKeyDown(std::string_view name) const {
    for (std::size_t i = 0; i < keyCount_; ++i)
        if (SameName(keysDown_[i], name)) return true;
    return false;
}

void Input::Queue(InputEvent event) {
    // Searching for the first later time puts an event behind its equals: among times 1, 2, 5 a
    // new 2 goes just before the 5. Starting at next_ keeps it out of the delivered part.
    const auto at = std::upper_bound(queue_.begin() + static_cast<std::ptrdiff_t>(next_), queue_.end(), event.time,
                                     [](double time, const InputEvent& queued) { return time < queued.time; });
    queue_.insert(at, std::move(event));
}

void Input::RunFrame(const Time& time) {
    keyCount_ = 0;
    pressedThisFrame_ = releasedThisFrame_ = false;
    // By index, each event taken out first: a handler may queue more (a bot answering a press).
    while (next_ < queue_.size() && time.unscaledTime + Time::EPSILON >= queue_[next_].time) {
        const InputEvent event = std::move(queue_[next_++]);
        Apply(event, time.unscaledTime);
    }
    if (next_ == queue_.size()) {
        queue_.clear();
        next_ = 0;
    }
}

void Input::Apply(const InputEvent& event, double frameTime) {
    if (event.kind == InputEvent::Kind::Release && !pointerHeld_) return;
    // The release made here runs before pointerPosition_ changes, so the router gets it at the old
    // position.
    if (event.kind == InputEvent::Kind::Press && pointerHeld_)
        Apply({event.time, InputEvent::Kind::Release, {}, {}}, frameTime);
    if (observer_) observer_(event, frameTime);
    switch (event.kind) {
        case InputEvent::Kind::Press:
            pointerPosition_ = event.position;
            pointerHeld_ = pressedThisFrame_ = true;
            router_.Press(event.position);
            break;
        case InputEvent::Kind::Move:
            pointerPosition_ = event.position;
            if (pointerHeld_) router_.Move(event.position);
            break;
        case InputEvent::Kind::Release:
            pointerHeld_ = false;
            releasedThisFrame_ = true;
            router_.Release(pointerPosition_);
            break;
        case InputEvent::Kind::Key:
            if (keyCount_ == keysDown_.size()) keysDown_.emplace_back();
            keysDown_[keyCount_++] = event.key;  // short names fit the string's own buffer
            OnKeyDown.Invoke(event.key);
            break;
    }
}

}  // namespace platform
