// One engine frame in which every running routine waits for the next frame: the cost of the
// scheduler's passes and of resuming the coroutines. And one in which every routine sleeps
// through the frame (a long WaitForSeconds, as most of the game's routines do most of the time):
// the cost of the passes alone. In steady state a frame must allocate nothing.
#include "AllocationReport.h"
#include "support/AllocationCounter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/routine/Routine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using game::AllocationReport;

constexpr int WARM_UP_FRAMES = 10;
constexpr float LONGER_THAN_ANY_RUN = 1.0e6f;  // seconds

// The count proves that the routines really ran; a scheduler that skipped them would look fast.
platform::Routine WaitFrameAfterFrame(std::int64_t& resumes) {
    for (;;) {
        co_await platform::NextFrame{};
        ++resumes;
    }
}

platform::Routine SleepForever() {
    for (;;) co_await platform::WaitForSeconds{LONGER_THAN_ANY_RUN};
}

// The routines belong to a component, as the game's do.
class RoutineHost final : public platform::Component {};

void BM_FrameOfWaitingRoutines(benchmark::State& state) {
    platform::Engine engine;
    auto& host = engine.GetScene().CreateObject("routine host").AddComponent<RoutineHost>();
    const auto count = state.range(0);
    std::int64_t resumes = 0;
    for (std::int64_t i = 0; i < count; ++i) host.StartCoroutine(WaitFrameAfterFrame(resumes));
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);

    const auto before = AllocationCounter::Count();
    const std::int64_t resumesBefore = resumes;
    for (auto _ : state) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    const std::int64_t resumed = resumes - resumesBefore;
    const std::int64_t expected = count * static_cast<std::int64_t>(state.iterations());
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
    if (resumed != expected) {
        const std::string message =
            "routines resumed " + std::to_string(resumed) + " times, expected " + std::to_string(expected);
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_FrameOfWaitingRoutines)->ArgName("routines")->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameOfSleepingRoutines(benchmark::State& state) {
    platform::Engine engine;
    auto& host = engine.GetScene().CreateObject("routine host").AddComponent<RoutineHost>();
    for (std::int64_t i = 0; i < state.range(0); ++i) host.StartCoroutine(SleepForever());
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);

    const auto before = AllocationCounter::Count();
    for (auto _ : state) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
}
BENCHMARK(BM_FrameOfSleepingRoutines)->ArgName("routines")->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
