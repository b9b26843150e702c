// TweenHandle names one tween of a TweenManager: a slot and a generation, checked on every call,
// so a handle to a tween that has ended reads as inactive and its setters do nothing. Setters
// return the handle, so a tween is set up in one expression:
//
//   engine.Tweens().DoMove(transform, target, 0.5f).SetEase(platform::Ease::Linear).OnComplete([this] { Land(); });
//
// SequenceHandle adds the building of a sequence. A tween placed in a sequence is played by it:
// its own handle stays active as long as the sequence lives, but killing or re-aiming it
// through that handle does nothing.
//
// A handle must not outlive the engine whose manager made it.
#pragma once

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace platform {

class Object;
class TweenManager;
namespace detail {
struct Tween;
}

class TweenHandle {
public:
    TweenHandle() = default;

    // True when the handle names a tween at all (which may have ended since); see IsActive.
    explicit operator bool() const { return generation_ != 0; }
    // The tween is still alive: waiting out its delay, playing, or placed in a live sequence.
    bool IsActive() const;

    TweenHandle SetEase(Ease ease) const;
    // Plays the tween `count` times, each time from its start values again; -1 plays it without
    // end (inside a sequence, -1 counts as once). Loops and delay of a tween that goes into a
    // sequence must be set before it is placed there.
    TweenHandle SetLoops(int count) const;
    // Seconds before the tween begins; its start values are taken when the delay is over.
    TweenHandle SetDelay(float seconds) const;
    // Ties the tween to an object: when that is destroyed the tween is killed quietly, as when
    // its own target is. Getter and setter tweens that reach into a component should use it.
    TweenHandle SetLink(const Object& object) const;

    // The callbacks, one of each; setting one again replaces it. OnComplete runs when the tween
    // has played all its loops (for a tween in a sequence, whenever the sequence plays it to its
    // end). OnKill runs when the tween ends in any way but quietly, after OnComplete if it
    // completed. OnUpdate runs after every change of the value. A tween that is killed quietly
    // because its target was destroyed runs none of them, as they may well refer to that target.
    // A callback must not replace itself while it runs.
    TweenHandle OnComplete(std::function<void()> callback) const;
    TweenHandle OnKill(std::function<void()> callback) const;
    TweenHandle OnUpdate(std::function<void()> callback) const;

    // Re-aims a playing tween: new start and end values, and its time begins again from 0 (past
    // any delay) while it keeps playing. The type must be the tween's own: float for float and
    // alpha tweens, Vec2 and Vec3 for vector tweens, Vec3 for moves, scales and jumps, Quat or
    // Euler angles (Vec3) for rotations. Paths and sequences cannot be re-aimed.
    TweenHandle ChangeValues(float start, float end) const;
    TweenHandle ChangeValues(Vec2 start, Vec2 end) const;
    TweenHandle ChangeValues(Vec3 start, Vec3 end) const;
    TweenHandle ChangeValues(Quat start, Quat end) const;

    // Ends the tween. With `complete` it first jumps to its end value and runs OnComplete; then
    // OnKill runs. Killing an ended tween does nothing.
    void Kill(bool complete = false) const;

    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.manager_ == b.manager_ && a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }

protected:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
        : manager_(manager), slot_(slot), generation_(generation) {}
    detail::Tween* Find() const;  // the live record, or null

    TweenManager* manager_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// A sequence: tweens placed on one time line. Append places a tween after everything placed so
// far, Join places it at the same time as the item appended last, AppendInterval leaves a gap.
// The tweens keep their own eases, delays and loops; the sequence's ease (linear unless set)
// shapes the time line as a whole. Build a sequence in the frame it is made, before it first
// plays. A tween that has ended, is in a sequence already, or would contain the sequence itself
// is not placed.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;

    SequenceHandle Append(TweenHandle tween) const;
    SequenceHandle Join(TweenHandle tween) const;
    SequenceHandle AppendInterval(float seconds) const;

private:
    friend class TweenManager;
    SequenceHandle(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
        : TweenHandle(manager, slot, generation) {}
};

}  // namespace platform
