/*
 * Turns an allocation count into a benchmark counter and a pass or fail. PerIteration notes each
 * failed check in a count shared by the whole executable, and RunBenchmarks reads it once the
 * benchmarks have run to choose the exit code.
 */
#include "AllocationReport.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace game {
namespace {

std::atomic<int> failedChecks{0};

}  // namespace

void AllocationReport::PerIteration(benchmark::State& state, std::uint64_t countBefore, SteadyState expected) {
    // Read first: filling in the counter below allocates.
    const std::uint64_t made = AllocationCounter::Count() - countBefore;
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    // The total is tested and not the average: 1 allocation in 1000 iterations shows as 0.001 per
    // iteration and still fails.
    if (expected == SteadyState::ALLOCATION_FREE && made > 0) {
        failedChecks.fetch_add(1, std::memory_order_relaxed);
        const std::string message = "the steady state allocated: " + std::to_string(made) + " allocations in " +
                                    std::to_string(state.iterations()) + " iterations";
        state.SkipWithError(message.c_str());
    }
}

int AllocationReport::RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program with 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const int failed = failedChecks.load(std::memory_order_relaxed);
    if (failed > 0)
        std::fprintf(stderr, "%d benchmark(s) allocated in a steady state that must not allocate\n", failed);
    return failed > 0 ? 1 : 0;
}

}  // namespace game
