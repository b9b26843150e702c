// Runs frames without a window: a fixed frame time of 1/60 s, so every run is deterministic. The
// pace of a run without a frame count is the one the window keeps too.
#pragma once

#include "platform/app/InputScript.h"
#include "platform/engine/Engine.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

struct RunSummary {
    std::int64_t frames = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
};

// How long a paced frame lasts: one at the game's target frame rate, or at the default pace while
// the game sets none.
std::chrono::steady_clock::duration PacedFrameDuration(const Time& time);

// What a run does besides running its frames; every runner calls them at the same points.
struct RunHooks {
    std::function<void()> afterFirstFrame;  // once, when start-up (the first frame) is over
    // Before every frame, the first too: where a bot hands in the events of the coming frame.
    // False ends the run before that frame.
    std::function<bool()> beforeEachFrame;

    // What a runner calls: before a frame (false: the run ends), and after it with the count of
    // frames run so far.
    bool BeforeFrame() const { return !beforeEachFrame || beforeEachFrame(); }
    void AfterFrame(std::int64_t framesRun) const {
        if (framesRun == 1 && afterFirstFrame) afterFirstFrame();
    }
};

// With a frame count the frames run back to back, as fast as the machine allows. Without one
// the run lasts until `stop` is set (or a hook ends it), paced to the engine's target frame rate.
// The events of `input`, if given, reach the game at their times, counted from the start of the
// run.
RunSummary RunHeadless(Engine& engine, std::optional<std::int64_t> frames, const std::atomic<bool>& stop,
                       const RunHooks& hooks = {}, const InputScript* input = nullptr);

}  // namespace platform
