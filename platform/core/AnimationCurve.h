// AnimationCurve: a designer-authored curve of keyframes (time, value, in and out tangents),
// evaluated with cubic Hermite interpolation between neighbouring keys and held flat before the
// first and after the last key. Used for falloffs, easing and any value shaped over time.
#pragma once

#include <vector>

namespace platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key (value per unit of time)
    float outTangent = 0;  // slope leaving the key

    template <class V>
    static void Fields(V& v, Keyframe& c) {
        v("time", c.time);
        v("value", c.value);
        v("inTangent", c.inTangent);
        v("outTangent", c.outTangent);
    }
};

class AnimationCurve {
public:
    // In increasing time order (scene data must list them so; AddKey keeps the order). Keys
    // with equal times make a jump: the later key holds from that time on.
    std::vector<Keyframe> keys;

    template <class V>
    static void Fields(V& v, AnimationCurve& c) {
        v("keys", c.keys);
    }

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {}

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-curve between the two points, flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // The value at a time: 0 without keys, the one key's value with one key, clamped to the first
    // and last key's value outside their times.
    float Evaluate(float time) const;
    // Inserts a key in time order (after any keys of the same time); returns its index.
    int AddKey(const Keyframe& key);
    int Length() const { return static_cast<int>(keys.size()); }
};

}  // namespace platform
