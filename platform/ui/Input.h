// Input: the pointer and the keyboard as the game sees them in a frame, and the queue through
// which front ends (the window, the headless runner's input script, the autoplay bot) hand in
// what happened. The engine delivers the queued events at step 3 of the frame, in order, each
// in the first frame whose time reaches the event's time; pointer events go on to the canvas
// elements through the PointerRouter.
//
// "This frame" lasts from step 3 of one frame to step 3 of the next: physics steps at the start
// of a frame still see the previous frame's presses and keys.
#pragma once

#include "platform/core/Callback.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerRouter.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct Time;

struct InputEvent {
    enum class Kind { Press, Move, Release, Key };

    double time = 0;  // unscaled game time (Time.h) at which it is due; 0: the next frame
    Kind kind = Kind::Move;
    Vec2 position{0};  // Press and Move: screen pixels, origin top left
    std::string key;   // Key: the key's name, e.g. "space", "a", "f1" (any case)

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class Input {
public:
    Input();

    // Where the pointer is, in screen pixels (origin top left); where it was last seen when up.
    Vec2 PointerPosition() const { return pointerPosition_; }
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerPressedThisFrame() const { return pressedThisFrame_; }
    bool PointerReleasedThisFrame() const { return releasedThisFrame_; }
    // Whether the key went down this frame; names compare without regard to case.
    bool GetKeyDown(std::string_view name) const;

    // Hands in an event. Events due at the same time keep the order they were queued in. A press
    // while the pointer is held releases it first; a release while it is up does nothing.
    void Queue(InputEvent event);
    void QueuePress(Vec2 position, double time = 0) { Queue({time, InputEvent::Kind::Press, position, {}}); }
    void QueueMove(Vec2 position, double time = 0) { Queue({time, InputEvent::Kind::Move, position, {}}); }
    void QueueRelease(double time = 0) { Queue({time, InputEvent::Kind::Release, {}, {}}); }
    void QueueKey(std::string_view name, double time = 0) {
        Queue({time, InputEvent::Kind::Key, {}, std::string(name)});
    }
    std::size_t PendingCount() const { return queue_.size() - next_; }

    // Told of every event as it takes effect, with the time of the frame it reached: also of the
    // release a press while held makes, never of a release while the pointer is up. What a
    // recorder needs to play the session again frame for frame. Empty: no one listens.
    using DeliveryObserver = std::function<void(const InputEvent& event, double frameTime)>;
    void SetDeliveryObserver(DeliveryObserver observer) { observer_ = std::move(observer); }

    PointerRouter& Router() { return router_; }

    // Told of every key as it is delivered, at step 3, also while the game is paused (when no
    // Update runs to ask GetKeyDown): how the settings panel hears Escape.
    Event<std::string_view> OnKeyDown;

    // Step 3 of the frame: forgets the previous frame's presses and keys, then delivers the
    // events that are due.
    void RunFrame(const Time& time);

private:
    void Apply(const InputEvent& event, double frameTime);

    PointerRouter router_;
    std::vector<InputEvent> queue_;  // by due time; [0, next_) already delivered
    std::size_t next_ = 0;
    DeliveryObserver observer_;
    std::vector<std::string> keysDown_;
    std::size_t keyCount_ = 0;  // keysDown_ keeps its strings from frame to frame; these are live
    Vec2 pointerPosition_{0};
    bool pointerHeld_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
};

}  // namespace platform
