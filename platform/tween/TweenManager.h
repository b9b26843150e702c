// TweenManager: runs the engine's tweens. A tween animates one value from where it is when the
// tween begins to an end value over a duration, shaped by an ease: positions, scales, rotations,
// jumps, paths, an alpha or any float or vector through a getter and a setter. Sequences put
// tweens on one time line. The engine advances every tween once per frame, before the routines
// resume (Engine::RunFrame, step 5).
//
// Timing matches the routine waits exactly: a tween of d seconds started at some moment completes
// in the same frame as a WaitForSeconds{d} begun at that moment (before the routine resumes).
// Both measure from the game time of the frame they began in and treat moments within
// Time::EPSILON as equal; neither advances in the frame it began in. A tween's end values are
// set exactly when it completes.
//
// A tween whose target (or linked object) is destroyed is killed quietly at its next advance: no
// callback runs. Nor does any when the manager itself goes, with the engine. Callbacks may start,
// kill and re-aim tweens, this one included.
//
// Steady frames allocate nothing: records live in slots that are reused and keep their storage.
// Memory is taken only when a tween is made while every slot is in use, for a getter, setter or
// callback too big to be stored in place, and when a path or a sequence needs more room than its
// slot held before (a path measures itself when it begins).
#pragma once

#include "platform/core/Math.h"
#include "platform/core/SlotMap.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace platform {

class Object;
class Transform;
struct Time;

class TweenManager {
public:
    static constexpr std::size_t INITIAL_CAPACITY = 256;

    explicit TweenManager(const Time& time);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Transforms. Moves and rotations without "Local" work in world space; scales are local.
    TweenHandle DoMove(Transform& transform, Vec3 end, float duration);
    TweenHandle DoLocalMove(Transform& transform, Vec3 end, float duration);
    TweenHandle DoScale(Transform& transform, Vec3 end, float duration);
    TweenHandle DoScale(Transform& transform, float end, float duration);
    // Rotations turn the shortest way to the end rotation, given as Euler angles (degrees) or
    // as a quaternion.
    TweenHandle DoRotate(Transform& transform, Vec3 endEulerAngles, float duration);
    TweenHandle DoRotate(Transform& transform, Quat end, float duration);
    TweenHandle DoLocalRotate(Transform& transform, Vec3 endEulerAngles, float duration);
    TweenHandle DoLocalRotate(Transform& transform, Quat end, float duration);
    // Moves to a world position in `jumps` hops that rise `height` above the straight line
    // between start and end (the hops share the tween's ease). With `snap` the position is
    // rounded to whole units on the way; the end is reached exactly either way.
    TweenHandle DoJump(Transform& transform, Vec3 end, float height, int jumps, float duration, bool snap = false);
    // Moves the local position from where it is through every point in order, along a Catmull-Rom
    // curve sampled `resolution` times per segment, at constant speed along its length (shaped by
    // the ease). A first point equal to the start position is passed over.
    TweenHandle DoLocalPath(Transform& transform, std::span<const Vec3> points, float duration,
                            int resolution = CatmullRomPath::DEFAULT_RESOLUTION);

    // Any value, through a getter (read when the tween begins) and a setter.
    TweenHandle DoFloat(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    TweenHandle DoVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
    TweenHandle DoVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
    // The alpha of a colour; the other channels are read anew on every change and kept.
    TweenHandle DoFade(std::function<ColorRGBA()> getter, std::function<void(ColorRGBA)> setter, float endAlpha,
                       float duration);

    // An empty sequence, to be filled through its handle.
    SequenceHandle Sequence();

    // Makes room for this many tweens at once, so that starting them allocates nothing.
    void Reserve(std::size_t count);

    bool IsActive(TweenHandle handle) const;
    // See TweenHandle::Kill. Tweens inside a sequence are ended by their sequence only.
    void Kill(TweenHandle handle, bool complete = false);
    // Kills every tween whose target or linked object is `object` (not those inside sequences).
    void KillTweensOf(const Object& object, bool complete = false);
    // Tweens alive, including those inside sequences.
    std::size_t ActiveCount() const { return activeCount_; }

    // Advances every tween to the current game time; the engine calls it once per frame.
    void Update();

private:
    friend class TweenHandle;
    friend class SequenceHandle;

    using Record = detail::Tween;

    // Starting and ending.
    TweenHandle Create(detail::TweenKind kind, float duration);
    TweenHandle CreateOn(Transform& transform, detail::TweenKind kind, Vec4 end, float duration);
    Record* Find(TweenHandle handle);
    const Record* Find(TweenHandle handle) const;
    Record* FindTopLevel(TweenHandle handle);  // null for a tween played by a sequence
    void Release(std::uint32_t slot, bool notify);
    bool TargetsAlive(const Record& tween) const;

    // Playing. A tween's elapsed time counts from the start of its delay.
    void Play(std::uint32_t slot);
    void Complete(std::uint32_t slot);  // to the end at once, then OnComplete (once)
    void Advance(std::uint32_t slot, double elapsed);
    void Finish(std::uint32_t slot);
    void Rewind(std::uint32_t slot);
    void Begin(Record& tween);  // takes the start values
    void Apply(Record& tween, float progress);
    void ApplyEnd(Record& tween);
    void PlaySequenceAt(Record& sequence, double time);
    double PlacedLength(const Record& tween) const;  // delay and every loop, as a sequence sees it

    // Sequence building.
    void Place(TweenHandle sequence, TweenHandle tween, bool join);
    void AddInterval(TweenHandle sequence, float seconds);
    // Re-aiming; `components` tells the type given: 1 float, 2 Vec2, 3 Vec3 (Euler angles for a
    // rotation), 4 a quaternion.
    void ChangeValues(TweenHandle handle, Vec4 from, Vec4 to, int components);

    const Time& time_;
    // Records never move: a record's callbacks may start tweens, and so add slots, while they run.
    SlotMap<Record> tweens_;
    std::vector<TweenHandle> order_;  // tweens the manager plays itself, in start order
    std::size_t activeCount_ = 0;
    bool orderDirty_ = false;  // order_ holds entries of ended or placed tweens
};

}  // namespace platform
