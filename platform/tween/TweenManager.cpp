/*
 * Creates, advances and ends tweens, whose records live in the slots of tweens_ and are played in
 * the order kept in order_. Update hands top-level tweens to Play, which either has Advance work
 * out loop and progress and Apply write the value, or has Finish write the end values and then
 * releases the record. For a sequence, Apply leads to PlaySequenceAt, which sends the children
 * back through Advance and Finish. Callbacks may call the manager in the middle of all this, so
 * busy, killRequested, releasing and plays keep a record in place until the running step is over.
 */
#include "platform/tween/TweenManager.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

using detail::Accessor;
using detail::NO_TWEEN;
using detail::TweenKind;

// Rotations share the Vec4 fields `from` and `to` with the other kinds, stored as x, y, z, w; the
// Quat constructor takes w first.
Vec4 ToVec4(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat ToQuat(Vec4 v) { return Quat{v.w, v.x, v.y, v.z}; }

// Written out rather than a + (b - a) * t so that both ends come out exactly.
Vec4 Lerp(Vec4 a, Vec4 b, float t) { return a * (1.0f - t) + b * t; }

// Height of the hops, as a share of the jump height, once `progress` of the way is done: one
// parabola per hop, 0 where a hop begins and ends and 1 at its top.
float HopHeight(float progress, int hops) {
    // With 3 hops and half the way done, x is 1.5: the middle of the second hop, so `within` is
    // 0.5 and the height 1.
    const float x = progress * static_cast<float>(hops);
    // With 0 hops x is 0 and the path stays flat. An ease that runs below 0 or past 1 gets no
    // extra hop either.
    if (!(x > 0.0f) || x >= static_cast<float>(hops)) return 0.0f;
    const float within = x - std::floor(x);
    return 4.0f * within * (1.0f - within);
}

// How many components a re-aim needs for each kind; 0: cannot be re-aimed.
int ValueComponents(TweenKind kind) {
    switch (kind) {
        case TweenKind::Float:
        case TweenKind::Alpha:
            return 1;
        case TweenKind::Vector2:
            return 2;
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::LocalScale:
        case TweenKind::Jump:
        case TweenKind::Vector3:
            return 3;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation:
            return 4;
        case TweenKind::LocalPath:
        case TweenKind::Sequence:
            return 0;
    }
    return 0;
}

// Generation 0 means no object was set, and that counts as alive: getter and setter tweens have no
// target, and a link is optional.
bool Alive(ObjectHandle handle) { return handle.generation == 0 || Object::Lookup(handle) != nullptr; }

// The cast holds because only CreateOn sets `target`, and it takes the handle from a Transform.
Transform* TransformOf(const detail::Tween& tween) { return static_cast<Transform*>(Object::Lookup(tween.target)); }

template <class T>
Accessor<T>* AccessorOf(detail::Tween& tween) {
    return std::get_if<Accessor<T>>(&tween.access);
}

}  // namespace

// Sequences of up to this many tweens never allocate once their record was used.
constexpr std::size_t SEQUENCE_ROOM = 4;
// Likewise room for a short path (a start and three points: the way up the saucer's beam).
constexpr std::size_t PATH_ROOM = 4;

TweenManager::TweenManager(const Time& time) : time_(time) { Reserve(INITIAL_CAPACITY); }

TweenManager::~TweenManager() = default;

void TweenManager::Reserve(std::size_t count) {
    tweens_.Reserve(count);
    order_.reserve(count);
}

// --- Starting -----------------------------------------------------------------------------------

TweenHandle TweenManager::Create(TweenKind kind, float duration) {
    const SlotHandle slot = tweens_.Insert();
    Record& tween = tweens_[slot.slot];
    // Room for a small sequence and a short path from a record's first use on (a reset keeps
    // it): slots change roles as they are freed and taken again, and one that held a plain tween
    // may be handed a sequence or a path later, which would otherwise take memory in a steady
    // frame.
    tween.children.reserve(SEQUENCE_ROOM);
    // One less than PATH_ROOM, as pathPoints leaves out the start point, which Begin adds when it
    // builds the path.
    tween.pathPoints.reserve(PATH_ROOM - 1);
    tween.path.Reserve(PATH_ROOM);
    tween.kind = kind;
    // A negative duration counts as 0, which Advance takes as being at the end at once instead of
    // dividing by it.
    tween.duration = std::max(duration, 0.0f);
    tween.startTime = time_.time;
    // Update skips a tween in the frame it was started in, so setters and Place called in that
    // frame take effect before its first advance.
    tween.startFrame = time_.frameCount;
    if (kind == TweenKind::Sequence) tween.ease = Ease::Linear;
    // Children of sequences are counted too: Place leaves the count alone, and Release takes off
    // one for each tween it ends.
    ++activeCount_;
    const TweenHandle handle{this, slot.slot, slot.generation};
    order_.push_back(handle);
    return handle;
}

// Only the end value is stored. Begin reads the start from the transform once the delay is over,
// so a delayed tween sets off from wherever the transform is by then.
TweenHandle TweenManager::CreateOn(Transform& transform, TweenKind kind, Vec4 end, float duration) {
    const TweenHandle handle = Create(kind, duration);
    Record& tween = tweens_[handle.slot_];
    tween.target = transform.Handle();
    tween.to = end;
    return handle;
}

TweenHandle TweenManager::DoMove(Transform& transform, Vec3 end, float duration) {
    return CreateOn(transform, TweenKind::Position, Vec4{end, 0}, duration);
}

TweenHandle TweenManager::DoLocalMove(Transform& transform, Vec3 end, float duration) {
    return CreateOn(transform, TweenKind::LocalPosition, Vec4{end, 0}, duration);
}

TweenHandle TweenManager::DoScale(Transform& transform, Vec3 end, float duration) {
    return CreateOn(transform, TweenKind::LocalScale, Vec4{end, 0}, duration);
}

TweenHandle TweenManager::DoScale(Transform& transform, float end, float duration) {
    return DoScale(transform, Vec3{end}, duration);
}

TweenHandle TweenManager::DoRotate(Transform& transform, Vec3 endEulerAngles, float duration) {
    return DoRotate(transform, QuatFromEuler(endEulerAngles), duration);
}

TweenHandle TweenManager::DoRotate(Transform& transform, Quat end, float duration) {
    // Normalized because Apply slerps towards this value and ApplyEnd writes it as it stands.
    return CreateOn(transform, TweenKind::Rotation, ToVec4(glm::normalize(end)), duration);
}

TweenHandle TweenManager::DoLocalRotate(Transform& transform, Vec3 endEulerAngles, float duration) {
    return DoLocalRotate(transform, QuatFromEuler(endEulerAngles), duration);
}

TweenHandle TweenManager::DoLocalRotate(Transform& transform, Quat end, float duration) {
    return CreateOn(transform, TweenKind::LocalRotation, ToVec4(glm::normalize(end)), duration);
}

TweenHandle TweenManager::DoJump(Transform& transform, Vec3 end, float height, int jumps, float duration, bool snap) {
    const TweenHandle handle = CreateOn(transform, TweenKind::Jump, Vec4{end, 0}, duration);
    Record& tween = tweens_[handle.slot_];
    tween.jumpHeight = height;
    // A negative count becomes 0, for which HopHeight gives 0 throughout: a plain move along the
    // line.
    tween.jumpCount = std::max(jumps, 0);
    tween.snap = snap;
    return handle;
}

TweenHandle TweenManager::DoLocalPath(Transform& transform, std::span<const Vec3> points, float duration,
                                      int resolution) {
    const TweenHandle handle = CreateOn(transform, TweenKind::LocalPath, Vec4{0}, duration);
    Record& tween = tweens_[handle.slot_];
    // Copied, since the caller's points need not outlive this call and the path is not built
    // before Begin.
    tween.pathPoints.assign(points.begin(), points.end());
    tween.pathResolution = resolution;
    return handle;
}

TweenHandle TweenManager::DoFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                                  float duration) {
    const TweenHandle handle = Create(TweenKind::Float, duration);
    Record& tween = tweens_[handle.slot_];
    tween.access.emplace<Accessor<float>>(Accessor<float>{std::move(getter), std::move(setter)});
    // Single numbers travel in x, where Begin, Apply and ChangeValues keep them.
    tween.to = Vec4{end, 0, 0, 0};
    return handle;
}

TweenHandle TweenManager::DoVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                                 float duration) {
    const TweenHandle handle = Create(TweenKind::Vector2, duration);
    Record& tween = tweens_[handle.slot_];
    tween.access.emplace<Accessor<Vec2>>(Accessor<Vec2>{std::move(getter), std::move(setter)});
    tween.to = Vec4{end, 0, 0};
    return handle;
}

TweenHandle TweenManager::DoVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                                 float duration) {
    const TweenHandle handle = Create(TweenKind::Vector3, duration);
    Record& tween = tweens_[handle.slot_];
    tween.access.emplace<Accessor<Vec3>>(Accessor<Vec3>{std::move(getter), std::move(setter)});
    tween.to = Vec4{end, 0};
    return handle;
}

TweenHandle TweenManager::DoFade(std::function<ColorRGBA()> getter, std::function<void(ColorRGBA)> setter,
                                 float endAlpha, float duration) {
    const TweenHandle handle = Create(TweenKind::Alpha, duration);
    Record& tween = tweens_[handle.slot_];
    tween.access.emplace<Accessor<ColorRGBA>>(Accessor<ColorRGBA>{std::move(getter), std::move(setter)});
    tween.to = Vec4{endAlpha, 0, 0, 0};
    return handle;
}

SequenceHandle TweenManager::Sequence() {
    // The length starts at 0 and grows with each Place and AddInterval.
    const TweenHandle handle = Create(TweenKind::Sequence, 0);
    return SequenceHandle{this, handle.slot_, handle.generation_};
}

// --- Finding and ending -------------------------------------------------------------------------

TweenManager::Record* TweenManager::Find(TweenHandle handle) {
    // Another manager's handle could match a slot and generation here by chance, so the manager is
    // compared first.
    if (handle.manager_ != this) return nullptr;
    Record* tween = tweens_.Get(SlotHandle{handle.slot_, handle.generation_});
    return tween && !tween->releasing ? tween : nullptr;
}

const TweenManager::Record* TweenManager::Find(TweenHandle handle) const {
    // The cast is harmless, as the other Find changes nothing.
    return const_cast<TweenManager*>(this)->Find(handle);
}

// Kill, ChangeValues and Place look a tween up this way, which puts one held by a sequence out of
// their reach: the sequence alone plays and releases it.
TweenManager::Record* TweenManager::FindTopLevel(TweenHandle handle) {
    Record* tween = Find(handle);
    return tween && tween->parent == NO_TWEEN ? tween : nullptr;
}

bool TweenManager::IsActive(TweenHandle handle) const { return Find(handle) != nullptr; }

void TweenManager::Kill(TweenHandle handle, bool complete) {
    Record* tween = FindTopLevel(handle);
    if (!tween) return;
    if (tween->busy) {
        // Called from one of its own callbacks: it ends once that advance is over.
        tween->killRequested = true;
        // A request to complete sticks, even if a plain kill follows it in the same advance.
        tween->completeOnKill = tween->completeOnKill || complete;
        return;
    }
    // With a target or link gone there is nothing to complete, and no callbacks run, as they may
    // refer to the destroyed object.
    if (!TargetsAlive(*tween)) {
        Release(handle.slot_, false);
        return;
    }
    // Complete runs OnComplete and Release runs OnKill, which gives their order. A Kill from
    // inside that OnComplete finds the tween busy and only leaves a mark, so the slot is released
    // once.
    if (complete) Complete(handle.slot_);
    Release(handle.slot_, true);
}

void TweenManager::KillTweensOf(const Object& object, bool complete) {
    const ObjectHandle handle = object.Handle();
    // By index: the kill callbacks may start tweens and so grow the list.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        // A copy, because a kill callback that starts a tween may make order_ reallocate. Entries
        // that have ended or moved into a sequence come back null from FindTopLevel and are passed
        // over.
        const TweenHandle tween = order_[i];
        const Record* record = FindTopLevel(tween);
        if (record && (record->target == handle || record->link == handle)) Kill(tween, complete);
    }
}

void TweenManager::Release(std::uint32_t slot, bool notify) {
    Record& tween = tweens_[slot];
    // Handles read it as ended from here on, also while OnKill runs; the slot is freed only after
    // that, so a tween started from OnKill cannot take this record from under it.
    tween.releasing = true;
    --activeCount_;
    // The entry in order_ stays until the end of an Update, since Update or KillTweensOf may be
    // walking the list by index right now.
    orderDirty_ = true;
    // Children go first, so their OnKill callbacks run before the sequence's own.
    for (const std::uint32_t child : tween.children) Release(child, notify);
    if (notify && tween.onKill) tween.onKill();
    // Drops the callbacks and whatever they captured, but keeps the vectors' storage for the
    // slot's next tween.
    tween.Reset();
    tweens_.Erase(tweens_.HandleAt(slot));
}

bool TweenManager::TargetsAlive(const Record& tween) const {
    if (!Alive(tween.target) || !Alive(tween.link)) return false;
    if (tween.kind != TweenKind::Sequence) return true;  // spares a cache line on every advance
    // One dead target or link anywhere in a sequence, even in a child that has already played,
    // ends the whole sequence.
    for (const std::uint32_t child : tween.children)
        if (!TargetsAlive(tweens_[child])) return false;
    return true;
}

// --- Playing ------------------------------------------------------------------------------------

void TweenManager::Update() {
    // Tweens started during this pass are appended and not visited: they begin next frame.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TweenHandle handle = order_[i];
        // Looked up afresh for each entry, since a callback earlier in this pass may have ended
        // this tween or placed it in a sequence.
        const Record* tween = FindTopLevel(handle);
        if (!tween || tween->startFrame == time_.frameCount) continue;
        if (!TargetsAlive(*tween)) {
            Release(handle.slot_, false);
            continue;
        }
        Play(handle.slot_);
    }
    if (orderDirty_) {
        // Done after the pass, so that no index shifts during it. Tweens placed in a sequence
        // leave the list here as well, as they are no longer top-level.
        std::erase_if(order_, [this](TweenHandle handle) { return FindTopLevel(handle) == nullptr; });
        orderDirty_ = false;
    }
}

void TweenManager::Play(std::uint32_t slot) {
    Record& tween = tweens_[slot];
    // Kept to find out below whether a callback re-aimed the tween: ChangeValues raises `plays`,
    // and a tween with new values to play must not be released.
    const std::uint32_t plays = tween.plays;
    // Decided exactly as a WaitForSeconds of the same length decides whether it is over.
    const bool done = tween.loops >= 0 && time_.Reached(tween.startTime + PlacedLength(tween));
    // From here until it is cleared, Kill only marks the tween and Place refuses it, because the
    // callbacks run while this record is still in use.
    tween.busy = true;
    // A delay of 0.5 and 2 loops of 1 second end at startTime + 2.5. An endless tween is never
    // done; a kill or a dead target ends it.
    if (done) {
        Finish(slot);
        // Set before the callback, so that a ChangeValues made in OnComplete, which clears it, has
        // the last word.
        tween.completed = true;
        if (tween.onComplete) tween.onComplete();
    } else {
        Advance(slot, time_.time - tween.startTime);
    }
    tween.busy = false;

    if (tween.killRequested) {
        // The callbacks may have destroyed the target, hence the new check. If the tween completed
        // just now, Complete returns at once and OnComplete does not run twice.
        if (tween.completeOnKill && TargetsAlive(tween)) Complete(slot);
        Release(slot, true);
    } else if (done && tween.plays == plays) {  // not re-aimed by its OnComplete
        Release(slot, true);
    }
}

void TweenManager::Complete(std::uint32_t slot) {
    Record& tween = tweens_[slot];
    if (tween.completed) return;
    tween.busy = true;
    Finish(slot);
    tween.completed = true;
    if (tween.onComplete) tween.onComplete();
    tween.busy = false;
}

void TweenManager::Advance(std::uint32_t slot, double elapsed) {
    Record& tween = tweens_[slot];
    // `elapsed` includes the delay: 0.3 seconds into a delay of 0.5 gives -0.2, and nothing
    // happens, not even OnUpdate. A delay within EPSILON of its end counts as over, and the small
    // negative rest is lifted to 0.
    double playing = elapsed - tween.delay;
    if (playing + Time::EPSILON < 0) return;  // still waiting
    playing = std::max(playing, 0.0);
    // Start values are taken once; later loops play from the same ones.
    if (!tween.started) Begin(tween);

    std::int64_t loop = 0;
    double withinLoop = playing;
    if (tween.duration > 0) {
        // With a duration of 0.5, a playing time of 1.2 lies in loop 2, 0.2 into it, so progress
        // is 0.4. EPSILON lets a time just short of a boundary count as the next loop, and the max
        // below turns the slightly negative remainder into 0.
        loop = static_cast<std::int64_t>(std::floor((playing + Time::EPSILON) / tween.duration));
        const bool endless = tween.loops < 0 && tween.parent == NO_TWEEN;
        // Loops count from 0, so 3 loops end with number 2. Inside a sequence -1 gives max(-1, 1)
        // - 1 = 0, a single loop, in step with PlacedLength.
        const std::int64_t lastLoop = endless ? std::numeric_limits<std::int64_t>::max() : std::max(tween.loops, 1) - 1;
        loop = std::min(loop, lastLoop);
        withinLoop = std::max(playing - static_cast<double>(loop) * tween.duration, 0.0);
    }
    if (loop != tween.loop) {
        tween.loop = loop;
        // Must come before Apply, as PlaySequenceAt skips children still marked completed from the
        // loop before. Other kinds need no rewinding, since Apply works from their kept start
        // values.
        if (tween.kind == TweenKind::Sequence) Rewind(slot);
    }
    const float progress = tween.duration > 0 ? std::min(static_cast<float>(withinLoop / tween.duration), 1.0f) : 1.0f;
    Apply(tween, progress);
    if (tween.onUpdate) tween.onUpdate();
}

void TweenManager::Finish(std::uint32_t slot) {
    Record& tween = tweens_[slot];
    // Still not started when a kill completes the tween during its delay, or when one long frame
    // covers all of it. A path has no end point until Begin has built it.
    if (!tween.started) Begin(tween);
    if (tween.kind == TweenKind::Sequence) {
        // In order, so that a tween that begins late takes its start values from those before it.
        for (std::size_t i = 0; i < tween.children.size(); ++i) {
            const std::uint32_t child = tween.children[i];
            Record& placed = tweens_[child];
            // This child ended earlier in the current loop and has had its OnComplete, so neither
            // is repeated.
            if (placed.completed) continue;
            // A nested sequence finishes its own children the same way. Finish leaves `completed`
            // and OnComplete to its caller.
            Finish(child);
            placed.completed = true;
            if (placed.onComplete) placed.onComplete();
        }
    } else {
        ApplyEnd(tween);
    }
    if (tween.onUpdate) tween.onUpdate();
}

void TweenManager::Rewind(std::uint32_t slot) {
    // A new loop of a sequence puts its tweens back to their start values, the last placed
    // first, so that where several animate the same value the earliest start wins.
    Record& sequence = tweens_[slot];
    // If the first child moves a transform from 0 to 1 and the second from 1 to 2, going backwards
    // writes 1 and then 0, which is where the loop must begin.
    for (std::size_t i = sequence.children.size(); i-- > 0;) {
        const std::uint32_t child = sequence.children[i];
        Record& placed = tweens_[child];
        placed.completed = false;
        placed.loop = 0;
        // A child not reached yet has no start values to return to. One that has started keeps
        // them, so the next loop repeats the same motion.
        if (!placed.started) continue;
        if (placed.kind == TweenKind::Sequence)
            Rewind(child);
        else
            Apply(placed, 0.0f);
    }
}

void TweenManager::PlaySequenceAt(Record& sequence, double time) {
    for (std::size_t i = 0; i < sequence.children.size(); ++i) {
        const std::uint32_t child = sequence.children[i];
        Record& placed = tweens_[child];
        // A finished child stays at its end until Rewind clears the flag, even if the sequence's
        // ease moves the time back.
        if (placed.completed) continue;
        // A child at offset 1 with a delay of 0.5 and a duration of 1 has a local time of 1 when
        // the time line is at 2, which is halfway through its motion. At 2.5 its local time
        // reaches its placed length of 1.5 and it is finished.
        const double local = time - placed.offset;
        if (local + Time::EPSILON < 0) continue;  // its turn has not come
        if (local + Time::EPSILON >= PlacedLength(placed)) {
            Finish(child);
            placed.completed = true;
            if (placed.onComplete) placed.onComplete();
        } else {
            Advance(child, local);
        }
    }
}

double TweenManager::PlacedLength(const Record& tween) const {
    // The delay counts once, not per loop. The max makes an endless tween count as one loop, which
    // is what gives it an end inside a sequence.
    return static_cast<double>(tween.delay) + static_cast<double>(tween.duration) * std::max(tween.loops, 1);
}

void TweenManager::Begin(Record& tween) {
    tween.started = true;
    Transform* transform = TransformOf(tween);
    switch (tween.kind) {
        case TweenKind::Position:
        case TweenKind::Jump:
            if (transform) tween.from = Vec4{transform->Position(), 0};
            break;
        case TweenKind::LocalPosition:
            if (transform) tween.from = Vec4{transform->LocalPosition(), 0};
            break;
        case TweenKind::LocalScale:
            if (transform) tween.from = Vec4{transform->LocalScale(), 0};
            break;
        case TweenKind::Rotation:
            if (transform) tween.from = ToVec4(transform->Rotation());
            break;
        case TweenKind::LocalRotation:
            if (transform) tween.from = ToVec4(transform->LocalRotation());
            break;
        case TweenKind::LocalPath:
            if (transform) tween.path.Build(transform->LocalPosition(), tween.pathPoints, tween.pathResolution);
            break;
        case TweenKind::Float:
            // Without a getter `from` keeps the 0 of a fresh record.
            if (auto* access = AccessorOf<float>(tween); access && access->get) tween.from.x = access->get();
            break;
        case TweenKind::Vector2:
            if (auto* access = AccessorOf<Vec2>(tween); access && access->get) tween.from = Vec4{access->get(), 0, 0};
            break;
        case TweenKind::Vector3:
            if (auto* access = AccessorOf<Vec3>(tween); access && access->get) tween.from = Vec4{access->get(), 0};
            break;
        case TweenKind::Alpha:
            if (auto* access = AccessorOf<ColorRGBA>(tween); access && access->get) tween.from.x = access->get().a;
            break;
        case TweenKind::Sequence:
            // The children take their own start values one by one, as the time line reaches them.
            break;
    }
}

void TweenManager::Apply(Record& tween, float progress) {
    const float eased = EvaluateEase(tween.ease, progress);
    if (tween.kind == TweenKind::Sequence) {
        // Progress becomes a place on the time line: linear progress of 0.25 in a sequence of 4
        // seconds is second 1.
        PlaySequenceAt(tween, static_cast<double>(eased) * tween.duration);
        return;
    }
    // Rotations and paths do not use this blend: they slerp, or look up a distance, with the same
    // eased progress.
    const Vec4 value = Lerp(tween.from, tween.to, eased);
    Transform* transform = TransformOf(tween);
    switch (tween.kind) {
        case TweenKind::Position:
            if (transform) transform->SetPosition(Vec3{value});
            break;
        case TweenKind::LocalPosition:
            if (transform) transform->SetLocalPosition(Vec3{value});
            break;
        case TweenKind::LocalScale:
            if (transform) transform->SetLocalScale(Vec3{value});
            break;
        case TweenKind::Rotation:
            // slerp turns the shorter way and keeps unit length, which a blend of the components
            // would not.
            if (transform) transform->SetRotation(glm::slerp(ToQuat(tween.from), ToQuat(tween.to), eased));
            break;
        case TweenKind::LocalRotation:
            if (transform) transform->SetLocalRotation(glm::slerp(ToQuat(tween.from), ToQuat(tween.to), eased));
            break;
        case TweenKind::Jump:
            if (transform) {
                Vec3 position{value};
                // The hop is added along y on top of the straight line, before snapping, so a
                // snapped jump moves in whole units in height too.
                position.y += tween.jumpHeight * HopHeight(eased, tween.jumpCount);
                transform->SetPosition(tween.snap ? glm::round(position) : position);
            }
            break;
        case TweenKind::LocalPath:
            // The ease shapes the distance covered, so a linear ease walks at constant speed.
            // PointAtDistance clamps, so an ease that overshoots waits at the path's end.
            if (transform) transform->SetLocalPosition(tween.path.PointAtDistance(eased * tween.path.Length()));
            break;
        case TweenKind::Float:
            if (auto* access = AccessorOf<float>(tween); access && access->set) access->set(value.x);
            break;
        case TweenKind::Vector2:
            if (auto* access = AccessorOf<Vec2>(tween); access && access->set) access->set(Vec2{value});
            break;
        case TweenKind::Vector3:
            if (auto* access = AccessorOf<Vec3>(tween); access && access->set) access->set(Vec3{value});
            break;
        case TweenKind::Alpha:
            if (auto* access = AccessorOf<ColorRGBA>(tween); access && access->get && access->set) {
                // Read again on each step, so changes made to the other channels while the fade
                // runs are kept.
                ColorRGBA colour = access->get();
                colour.a = value.x;
                access->set(colour);
            }
            break;
        case TweenKind::Sequence:
            break;
    }
}

void TweenManager::ApplyEnd(Record& tween) {
    Transform* transform = TransformOf(tween);
    const Vec3 end{tween.to};
    switch (tween.kind) {
        case TweenKind::Position:
        case TweenKind::Jump:
            // The target itself is written, without hop or rounding, so a snapped jump lands
            // exactly on the end it was given.
            if (transform) transform->SetPosition(end);
            break;
        case TweenKind::LocalPosition:
            if (transform) transform->SetLocalPosition(end);
            break;
        case TweenKind::LocalScale:
            if (transform) transform->SetLocalScale(end);
            break;
        case TweenKind::Rotation:
            if (transform) transform->SetRotation(ToQuat(tween.to));
            break;
        case TweenKind::LocalRotation:
            if (transform) transform->SetLocalRotation(ToQuat(tween.to));
            break;
        case TweenKind::LocalPath:
            if (transform) transform->SetLocalPosition(tween.path.End());
            break;
        case TweenKind::Float:
        case TweenKind::Vector2:
        case TweenKind::Vector3:
        case TweenKind::Alpha:
            Apply(tween, 1.0f);  // every ease ends exactly at 1, and the blend then gives `to` exactly
            break;
        case TweenKind::Sequence:
            break;
    }
}

// --- Sequences and re-aiming --------------------------------------------------------------------

void TweenManager::Place(TweenHandle sequenceHandle, TweenHandle tweenHandle, bool join) {
    Record* sequence = Find(sequenceHandle);
    // A tween that already has a parent comes back null, so it cannot be placed twice. A busy one
    // is refused because Play still has work to do on it.
    Record* tween = FindTopLevel(tweenHandle);
    if (!sequence || sequence->kind != TweenKind::Sequence || !tween || tween->busy) return;
    // A sequence cannot hold itself, nor a sequence that holds it.
    for (std::uint32_t slot = sequenceHandle.slot_; slot != NO_TWEEN; slot = tweens_[slot].parent)
        if (slot == tweenHandle.slot_) return;

    // Append a tween of 1 second: it begins at 0 and the length is 1. Join one of 2 seconds: it
    // also begins at 0 and the length is 2. Append one of 0.5: it begins at 2 and the length is
    // 2.5.
    const float at = join ? sequence->lastPlacedAt : sequence->duration;
    tween->parent = sequenceHandle.slot_;
    tween->offset = at;
    tween->started = false;  // it takes its start values when the sequence reaches it
    tween->completed = false;
    tween->loop = 0;
    sequence->children.push_back(tweenHandle.slot_);
    sequence->lastPlacedAt = at;
    // Delay and loops enter the length at this moment. The max keeps the length when a joined
    // tween ends before the others.
    sequence->duration = std::max(sequence->duration, static_cast<float>(at + PlacedLength(*tween)));
    // The tween now has a parent, so its entry in order_ is due to be dropped.
    orderDirty_ = true;
}

void TweenManager::AddInterval(TweenHandle sequenceHandle, float seconds) {
    Record* sequence = Find(sequenceHandle);
    if (!sequence || sequence->kind != TweenKind::Sequence) return;
    // With a length of 2, a gap of 0.5 puts the next Join at 2, where the gap begins, and the next
    // Append at 2.5.
    sequence->lastPlacedAt = sequence->duration;
    sequence->duration += std::max(seconds, 0.0f);
}

void TweenManager::ChangeValues(TweenHandle handle, Vec4 from, Vec4 to, int components) {
    Record* tween = FindTopLevel(handle);
    if (!tween) return;
    const int needed = ValueComponents(tween->kind);
    const bool rotation = tween->kind == TweenKind::Rotation || tween->kind == TweenKind::LocalRotation;
    // Three components suit a rotation only as angles; a Quat arrives as four and is taken as it
    // is.
    if (rotation && components == 3) {  // Euler angles
        from = ToVec4(QuatFromEuler(Vec3{from}));
        to = ToVec4(QuatFromEuler(Vec3{to}));
    } else if (components != needed) {
        // A type that does not fit changes nothing. Paths and sequences need 0, which never equals
        // the 1 to 4 that TweenHandle passes.
        return;
    }
    tween->from = from;
    tween->to = to;
    // Keeps Begin from overwriting the new `from` with the current value.
    tween->started = true;
    tween->completed = false;
    tween->loop = 0;
    // Without this the tween would wait out its delay again from the new startTime.
    tween->delay = 0;
    tween->startTime = time_.time;
    // Keeps Update from advancing the tween again this frame, so the new motion begins with the
    // next one.
    tween->startFrame = time_.frameCount;
    ++tween->plays;
}

}  // namespace platform
