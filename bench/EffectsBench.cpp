// One engine frame of a scene of spinning, scrolling objects (a level's animals tumbling, its
// conveyors moving): the per-object cost of the rotator and the texture offsetter. In steady
// state a frame must allocate nothing.
#include "AllocationReport.h"
#include "support/AllocationCounter.h"

#include "core/D_Rotator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "presentation/TextureOffsetter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using game::AllocationReport;

constexpr int WARM_UP_FRAMES = 10;

void BM_FrameOfEffects(benchmark::State& state) {
    platform::Engine engine;
    const auto count = state.range(0);
    for (std::int64_t i = 0; i < count; ++i) {
        platform::GameObject& object = engine.GetScene().CreateObject("effect " + std::to_string(i));
        object.SetActive(false);
        auto& rotator = object.AddComponent<D_Framework::D_Rotator>();
        rotator.rotationVector = {10, 90, 0};
        rotator.rotateDirectly = i % 2 == 1;  // both ways of turning
        auto& renderer = object.AddComponent<platform::MeshRenderer>();
        auto& offsetter = object.AddComponent<game::TextureOffsetter>();
        offsetter.targetRenderer = &renderer;
        offsetter.offsetDelta = {0.01f, 0};
        object.SetActive(true);
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);

    const auto before = AllocationCounter::Count();
    for (auto _ : state) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
}
BENCHMARK(BM_FrameOfEffects)->ArgName("objects")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
