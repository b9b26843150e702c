// TransitionData<T>: the settings of one tween, where it starts and ends and how long it runs.
// Each user says which of the three values it reads.
#pragma once

namespace game {

template <class T>
struct TransitionData {
    T startValue{};
    T endValue{};
    float transitionDuration = 0;  // seconds

    template <class V>
    static void Fields(V& v, TransitionData& c) {
        v("startValue", c.startValue);
        v("endValue", c.endValue);
        v("transitionDuration", c.transitionDuration);
    }
};

}  // namespace game
