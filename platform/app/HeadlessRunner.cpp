/*
 * Steps the engine on the calling thread: each pass checks the stop flag and frame limit, asks the
 * hook, runs and counts one frame, then sleeps if no frame count was given.
 */
#include "platform/app/HeadlessRunner.h"

#include <thread>

namespace platform {

std::chrono::steady_clock::duration PacedFrameDuration(const Time& time) {
    const int rate = time.targetFrameRate > 0 ? time.targetFrameRate : Time::DEFAULT_PACED_FRAME_RATE;
    // The cast drops the fraction of a tick: at 60 frames a second, 16,666,666 ns on a nanosecond
    // clock.
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

RunSummary RunHeadless(Engine& engine, std::optional<std::int64_t> frames, const std::atomic<bool>& stop,
                       const RunHooks& hooks, const InputScript* input) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const double startTime = engine.GetTime().time;
    auto nextFrame = start;
    if (input) input->QueueInto(engine.GetInput(), engine.GetTime().unscaledTime, engine.GetScreen().Size());
    RunSummary summary;
    while (!stop.load(std::memory_order_relaxed) && (!frames || summary.frames < *frames)) {
        if (!hooks.BeforeFrame()) break;
        engine.RunFrame(Time::HEADLESS_DELTA_TIME);
        ++summary.frames;
        hooks.AfterFrame(summary.frames);
        if (!frames) {
            // Deadlines add up from the start, not from now, so after a slow frame the next ones
            // sleep less or not at all until the run catches up.
            nextFrame += PacedFrameDuration(engine.GetTime());
            std::this_thread::sleep_until(nextFrame);
        }
    }
    summary.simulatedSeconds = engine.GetTime().time - startTime;
    summary.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return summary;
}

}  // namespace platform
