/*
 * Poses the transforms named by one playing clip in each LateUpdate. Awake first records the rest
 * poses in parts_; SetTrigger then turns a trigger name into a clip index and a start time, and
 * LateUpdate puts the animated properties back to rest and lays the tracks on top. Playing() turns
 * the index into a clip, or null when there is none.
 */
#include "platform/animation/Animator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

#include <fmt/format.h>

#include <cstddef>

namespace platform {

void Animator::CheckData(DataIssues& issues) const {
    for (std::size_t c = 0; c < clips.size(); ++c) {
        const AnimationClip& clip = clips[c];
        // FindClip returns the first match, so with clips A, B, A the third finds index 0 instead
        // of 2 and is reported; no trigger could ever reach it.
        if (clip.name.empty())
            issues.Error(fmt::format("clips/{0}/name", c), "a clip needs a name");
        else if (FindClip(clip.name) != static_cast<std::int32_t>(c))
            issues.Error(fmt::format("clips/{0}/name", c), fmt::format("a second clip named '{0}'", clip.name));
        for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
            const Transform* target = clip.tracks[t].target.Get();
            const std::string field = fmt::format("clips/{0}/tracks/{1}/target", c, t);
            if (!target)
                issues.Error(field, "the part to move is missing (an object of this file)");
            else if (!target->IsChildOf(GetTransform()))
                issues.Error(field, fmt::format("'{0}' is not the animator's object or below it",
                                                target->GetGameObject().Name()));
        }
    }
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        const AnimatorTrigger& trigger = triggers[i];
        if (trigger.name.empty())
            issues.Error(fmt::format("triggers/{0}/name", i), "a trigger needs a name");
        else if (FindTrigger(trigger.name) != &trigger)
            issues.Error(fmt::format("triggers/{0}/name", i),
                         fmt::format("a second trigger named '{0}'", trigger.name));
        if (FindClip(trigger.clip) < 0)
            issues.Error(fmt::format("triggers/{0}/clip", i), fmt::format("no clip named '{0}'", trigger.clip));
    }
    if (!entryTrigger.empty() && !HasTrigger(entryTrigger))
        issues.Error("entryTrigger", fmt::format("no trigger named '{0}'", entryTrigger));
}

void Animator::SetTrigger(std::string_view name) {
    const AnimatorTrigger* trigger = FindTrigger(name);
    // An unknown trigger and a trigger without a clip both end as -1, and nothing has changed by
    // then.
    const std::int32_t clip = trigger ? FindClip(trigger->clip) : -1;
    if (clip < 0) {
        Log::Error("{0}: the animator has no trigger '{1}' that plays a clip", GetGameObject().Name(), name);
        return;
    }
    // Clips are compared, not triggers: a second trigger for the same clip doesn't restart it
    // either.
    if (clip == playing_) return;
    // LateUpdate resets only what the new clip's tracks name, so a leg moved by the old clip alone
    // would otherwise stay bent.
    if (const AnimationClip* stopped = Playing()) RestorePartsOf(*stopped);
    playing_ = clip;
    clipStartTime_ = GetTime().time;
}

bool Animator::HasTrigger(std::string_view name) const { return FindTrigger(name) != nullptr; }

std::string_view Animator::PlayingClip() const {
    const AnimationClip* clip = Playing();
    return clip ? std::string_view(clip->name) : std::string_view();
}

// Parts of every clip are recorded before any clip plays. Recorded later, a pose already shifted
// by another clip could be taken for the rest pose.
void Animator::Awake() {
    std::size_t trackCount = 0;
    for (const AnimationClip& clip : clips) trackCount += clip.tracks.size();
    // An upper bound: tracks that move the same part share one record.
    parts_.reserve(trackCount);
    for (const AnimationClip& clip : clips)
        for (const SineTrack& track : clip.tracks)
            if (Transform* target = track.target.Get()) PartOf(*target);
    if (playing_ < 0 && !entryTrigger.empty()) SetTrigger(entryTrigger);
}

// ApplyTo adds to the pose it finds, so offsets would pile up without the reset: a steady 0.1 on a
// height of 1 would give 1.1, then 1.2.
void Animator::LateUpdate() {
    const AnimationClip* clip = Playing();
    if (!clip) return;
    const double seconds = GetTime().time - clipStartTime_;
    // Every animated property from its rest value, then each track on top, so that tracks on one
    // part add up.
    for (const SineTrack& track : clip->tracks)
        if (Transform* target = track.target.Get()) Restore(PartOf(*target), track.property, *target);
    // This needs its own loop, since restoring a part for its second track would wipe out the
    // first track's offset.
    for (const SineTrack& track : clip->tracks)
        if (Transform* target = track.target.Get()) track.ApplyTo(*target, seconds);
}

// playing_ and clipStartTime_ are kept, so when updates resume the clip continues at the time the
// clock has reached, not from its beginning.
void Animator::OnDisable() {
    if (const AnimationClip* clip = Playing()) RestorePartsOf(*clip);
}

const AnimatorTrigger* Animator::FindTrigger(std::string_view name) const {
    for (const AnimatorTrigger& trigger : triggers)
        if (trigger.name == name) return &trigger;
    return nullptr;
}

std::int32_t Animator::FindClip(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<std::int32_t>(i);
    return -1;
}

const AnimationClip* Animator::Playing() const {
    // The developer panel may shorten the list while a clip plays.
    if (playing_ < 0 || static_cast<std::size_t>(playing_) >= clips.size()) return nullptr;
    return &clips[static_cast<std::size_t>(playing_)];
}

Animator::Part* Animator::FindPart(const Transform& target) {
    for (Part& part : parts_)
        if (part.target.Handle() == target.Handle()) return &part;
    return nullptr;
}

// The reference holds only until another new part is added, which may move the vector's storage.
Animator::Part& Animator::PartOf(Transform& target) {
    if (Part* known = FindPart(target)) return *known;
    parts_.push_back({target, target.LocalPosition(), target.LocalRotation()});
    return parts_.back();
}

void Animator::Restore(const Part& part, AnimatedProperty property, Transform& target) {
    if (property == AnimatedProperty::Rotation)
        target.SetLocalRotation(part.restRotation);
    else
        target.SetLocalPosition(part.restPosition);
}

// Uses FindPart rather than PartOf: a new record would take the present, possibly animated pose as
// rest, so unrecorded parts are left alone.
void Animator::RestorePartsOf(const AnimationClip& clip) {
    for (const SineTrack& track : clip.tracks)
        if (Transform* target = track.target.Get())
            if (const Part* part = FindPart(*target)) Restore(*part, track.property, *target);
}

REGISTER_COMPONENT(Animator);

}  // namespace platform
