// The engine's clock: frame time, the fixed physics step, elapsed game time, frame count and the
// target frame rate. The Engine advances it; everything else reads it.
#pragma once

#include <cstdint>

namespace platform {

struct Time {
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    static constexpr float HEADLESS_DELTA_TIME = 1.0f / 60.0f;
    // A long stall (a debugger, a slow load) is not caught up with physics steps beyond this.
    static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;
    // Two moments closer than this count as the same; it keeps waits and tweens of equal length
    // ending in the same frame although game time is a sum of rounded frame times.
    static constexpr double EPSILON = 1e-6;
    // What a front end that paces its frames paces them to while the game sets no target.
    static constexpr int DEFAULT_PACED_FRAME_RATE = 60;

    float deltaTime = 0;          // of this frame; the fixed step while physics steps run
    float frameDeltaTime = 0;     // of this frame, also during physics steps
    float fixedDeltaTime = FIXED_DELTA_TIME;
    double time = 0;              // game time at the start of this frame, in seconds
    double unscaledTime = 0;      // like time, but it runs on while the game is paused: input is due by it
    double fixedTime = 0;         // game time of the latest physics step
    std::int64_t frameCount = 0;  // frames begun so far; 1 during the first frame
    std::int64_t fixedStepCount = 0;
    int targetFrameRate = -1;     // -1: as fast as the front end likes
    bool inFixedStep = false;
    bool paused = false;          // this frame runs paused (Pause.h)

    bool Reached(double moment) const { return time + EPSILON >= moment; }
};

}  // namespace platform
