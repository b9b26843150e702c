// AllocationReport: how a benchmark reports what AllocationCounter (tests/support) counted, so
// that a benchmark of a per-frame path fails when its steady state allocates. Every benchmark
// executable links the counter and runs its benchmarks through RunBenchmarks:
//
//   warm up (first frames, first dispatch, ...)
//   const auto before = AllocationCounter::Count();
//   for (auto _ : state) { ... }
//   AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
#pragma once

#include <cstdint>

namespace benchmark {
class State;
}

namespace game {

class AllocationReport {
public:
    enum class SteadyState { ALLOCATION_FREE, MAY_ALLOCATE };

    // Reports the allocations since `countBefore`, averaged over the iterations, as the
    // "allocs_per_iter" counter. For an ALLOCATION_FREE steady state any allocation fails the benchmark
    // and makes RunBenchmarks return non-zero.
    static void PerIteration(benchmark::State& state, std::uint64_t countBefore, SteadyState expected);

    // The benchmark executables' main: runs the benchmarks the command line selects; non-zero
    // when a benchmark failed its allocation check, so scripts notice without reading the table.
    static int RunBenchmarks(int argc, char** argv);
};

}  // namespace game
