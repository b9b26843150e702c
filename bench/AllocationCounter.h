// AllocationCounter: counts every heap allocation of a benchmark executable, so that a benchmark
// of a per-frame path can prove that its steady state allocates nothing. AllocationCounter.cpp
// replaces the global operator new and delete (every form), so counting needs no set-up; it is
// linked into every benchmark executable.
//
//   warm up (first frames, first dispatch, ...)
//   const auto before = AllocationCounter::Count();
//   for (auto _ : state) { ... }
//   AllocationCounter::ReportPerIteration(state, before, AllocationCounter::SteadyState::ALLOCATION_FREE);
#pragma once

#include <cstdint>

namespace benchmark {
class State;
}

namespace game {

class AllocationCounter {
public:
    enum class SteadyState { ALLOCATION_FREE, MAY_ALLOCATE };

    // Allocations made so far by the whole program, on any thread.
    static std::uint64_t Count();

    // Reports the allocations since `countBefore`, averaged over the iterations, as the
    // "allocs_per_iter" counter. For an ALLOCATION_FREE steady state any allocation fails the benchmark
    // and makes RunBenchmarks return non-zero.
    static void ReportPerIteration(benchmark::State& state, std::uint64_t countBefore, SteadyState expected);

    // The benchmark executables' main: runs the benchmarks the command line selects; non-zero
    // when a benchmark failed its allocation check, so scripts notice without reading the table.
    static int RunBenchmarks(int argc, char** argv);
};

}  // namespace game
