// One engine frame of a scene full of components that do nothing in Update: the cost of the
// frame's walks themselves. In steady state a frame must allocate nothing.
#include "AllocationReport.h"
#include "support/AllocationCounter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using game::AllocationReport;

// Enough frames for every Start to have run and every list of the frame to have reached its size.
constexpr int WARM_UP_FRAMES = 10;

class IdleBehaviour final : public platform::Component {
protected:
    void Update() override {}
};

void BM_FrameOfIdleComponents(benchmark::State& state) {
    platform::Engine engine;
    const auto count = state.range(0);
    for (std::int64_t i = 0; i < count; ++i)
        engine.GetScene().CreateObject("idle " + std::to_string(i)).AddComponent<IdleBehaviour>();
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);

    const auto before = AllocationCounter::Count();
    for (auto _ : state) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
}
// 0 is the frame's fixed cost: the clock, the physics step bookkeeping and empty walks.
BENCHMARK(BM_FrameOfIdleComponents)->ArgName("components")->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
