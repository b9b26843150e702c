// AnimationClip: a procedural clip, made of sine tracks. Each track swings one property of one part
// of a model (a transform at or below the animator's object) about the part's rest pose:
//
//     offset(t) = offset + amplitude * sin(2 pi (frequency * t + phase))      per axis
//
// with t the seconds since the clip began. A rotation offset is Euler degrees turned on top of the
// rest rotation, about the part's own axes (a leg swings about its hip); a position offset is added
// to the rest position (a body bobs). Tracks on the same part add up. There is no key data: a walk
// is legs swinging in opposite phases, an idle a slow bob, and a clip is the same pose at the
// same time on every run.
#pragma once

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Transform;

enum class AnimatedProperty : std::int32_t { Rotation, Position };

template <>
inline constexpr auto EnumNames<AnimatedProperty> = std::array{"Rotation", "Position"};

struct SineTrack {
    Ref<Transform> target;  // the part it moves: an object of the same file
    AnimatedProperty property = AnimatedProperty::Rotation;
    Vec3 amplitude{0};    // per axis: Euler degrees or world units of the part's parent
    Vec3 offset{0};       // what the swing is centred on, away from the rest pose
    float frequency = 1;  // swings per second
    float phase = 0;      // in swings: 0.5 moves opposite to 0

    template <class V>
    static void Fields(V& v, SineTrack& c) {
        v("target", c.target);
        v("property", c.property);
        v("amplitude", c.amplitude);
        v("offset", c.offset);
        v("frequency", c.frequency);
        v("phase", c.phase);
    }

    // The offset from the rest pose after `seconds` of the clip.
    Vec3 OffsetAt(double seconds) const;
    // Moves the part by this track's offset at that moment, on top of where it is.
    void ApplyTo(Transform& part, double seconds) const;
};

struct AnimationClip {
    std::string name;
    std::vector<SineTrack> tracks;

    template <class V>
    static void Fields(V& v, AnimationClip& c) {
        v("name", c.name);
        v("tracks", c.tracks);
    }
};

// Which clip a trigger plays; triggers are the names game code sets ("Walk", "Idle A").
struct AnimatorTrigger {
    std::string name;
    std::string clip;

    template <class V>
    static void Fields(V& v, AnimatorTrigger& c) {
        v("name", c.name);
        v("clip", c.clip);
    }
};

}  // namespace platform
