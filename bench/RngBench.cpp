// D_Rng draws as the game makes them every frame (roaming destinations and pauses, shake
// directions, storage picks): a handful of integer operations each, never an allocation.
#include "AllocationReport.h"
#include "support/AllocationCounter.h"

#include "core/random/D_Rng.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using D_Framework::D_Rng;
using game::AllocationReport;

// The library may call this function several times while it settles the iteration count; the fixed
// seed starts each call from the same generator state.
void BM_RollRandomFloatInRange(benchmark::State& state) {
    D_Rng rng{1337};
    // Taken after the generator is built and with no warm-up, so its setup is left out but the
    // very first draw is counted.
    const auto before = AllocationCounter::Count();
    // Without DoNotOptimize the compiler could drop a draw whose result nothing reads.
    for (auto _ : state) benchmark::DoNotOptimize(rng.RollRandomFloatInRange(-5.0f, 10.0f));
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
}
BENCHMARK(BM_RollRandomFloatInRange);

void BM_RollRandomIntInRange(benchmark::State& state) {
    D_Rng rng{1337};
    const auto before = AllocationCounter::Count();
    for (auto _ : state) benchmark::DoNotOptimize(rng.RollRandomIntInRange(0, 8));
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
}
BENCHMARK(BM_RollRandomIntInRange);

void BM_RollRandomUnitVector(benchmark::State& state) {
    D_Rng rng{1337};
    const auto before = AllocationCounter::Count();
    for (auto _ : state) benchmark::DoNotOptimize(rng.RollRandomUnitVector());
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
}
BENCHMARK(BM_RollRandomUnitVector);

void BM_Get2dNoiseZeroToOne(benchmark::State& state) {
    const D_Rng rng{1337};
    std::int32_t x = 0;
    const auto before = AllocationCounter::Count();
    // The generator is const here, so the input varies instead: x runs 1, 2, 3 and so on while the
    // second argument stays 17.
    for (auto _ : state) benchmark::DoNotOptimize(rng.Get2dNoiseZeroToOne(++x, 17));
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
}
BENCHMARK(BM_Get2dNoiseZeroToOne);

}  // namespace

// The BENCHMARK macros register their functions during static initialization, before main runs.
int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
