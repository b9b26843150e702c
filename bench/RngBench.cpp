// D_Rng draws as the game makes them every frame (roaming destinations and pauses, shake
// directions, storage picks): a handful of integer operations each, never an allocation.
#include "AllocationCounter.h"

#include "core/random/D_Rng.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using D_Framework::D_Rng;
using game::AllocationCounter;

void BM_RollRandomFloatInRange(benchmark::State& state) {
    D_Rng rng{1337};
    const auto before = AllocationCounter::Count();
    for (auto _ : state) benchmark::DoNotOptimize(rng.RollRandomFloatInRange(-5.0f, 10.0f));
    AllocationCounter::ReportPerIteration(state, before, AllocationCounter::SteadyState::ALLOCATION_FREE);
}
BENCHMARK(BM_RollRandomFloatInRange);

void BM_RollRandomIntInRange(benchmark::State& state) {
    D_Rng rng{1337};
    const auto before = AllocationCounter::Count();
    for (auto _ : state) benchmark::DoNotOptimize(rng.RollRandomIntInRange(0, 8));
    AllocationCounter::ReportPerIteration(state, before, AllocationCounter::SteadyState::ALLOCATION_FREE);
}
BENCHMARK(BM_RollRandomIntInRange);

void BM_RollRandomUnitVector(benchmark::State& state) {
    D_Rng rng{1337};
    const auto before = AllocationCounter::Count();
    for (auto _ : state) benchmark::DoNotOptimize(rng.RollRandomUnitVector());
    AllocationCounter::ReportPerIteration(state, before, AllocationCounter::SteadyState::ALLOCATION_FREE);
}
BENCHMARK(BM_RollRandomUnitVector);

void BM_Get2dNoiseZeroToOne(benchmark::State& state) {
    const D_Rng rng{1337};
    std::int32_t x = 0;
    const auto before = AllocationCounter::Count();
    for (auto _ : state) benchmark::DoNotOptimize(rng.Get2dNoiseZeroToOne(++x, 17));
    AllocationCounter::ReportPerIteration(state, before, AllocationCounter::SteadyState::ALLOCATION_FREE);
}
BENCHMARK(BM_Get2dNoiseZeroToOne);

}  // namespace

int main(int argc, char** argv) { return AllocationCounter::RunBenchmarks(argc, argv); }
