// Yield_Utilities: shared wait objects for routines, so that a routine that suspends on every
// step reuses one wait instead of making a new one each time. A wait holds only its duration and
// may be awaited by many routines at once:
//
//     co_await Yield_Utilities::Get(0.25f);
//     co_await Yield_Utilities::EndOfFrame();
#pragma once

#include "platform/routine/Routine.h"

#include <cstddef>
#include <functional>

namespace D_Framework {

class Yield_Utilities {
public:
    // Keys of the wait cache: equal when x == y, so 0 and -0 share one wait; the hash agrees.
    struct FloatComparer {
        bool operator()(float x, float y) const { return x == y; }
        std::size_t operator()(float x) const { return std::hash<float>{}(x == 0.0f ? 0.0f : x); }
    };

    // The one wait for the end of the frame.
    static const platform::WaitForEndOfFrame& EndOfFrame();
    // The one wait for the next physics step.
    static const platform::WaitForFixedUpdate& PhysicsStep();
    // The one wait of this many seconds; made on the first request for the duration, kept for the run.
    static const platform::WaitForSeconds& Get(float seconds);
};

}  // namespace D_Framework
