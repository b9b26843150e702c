// Copying a level template, as the game does when it creates the next level during play: the
// shipped first farm, its instances of the farm, wall and fill-area templates built, every
// setting read, its creation steps run; and destroyed again. Reports the allocations it takes.
#include "AllocationReport.h"
#include "ShippedData.h"
#include "support/AllocationCounter.h"

#include "game/MainScene.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"

#include <benchmark/benchmark.h>

namespace {

using game::AllocationReport;

constexpr platform::Vec3 LEVEL_PLACE{0, 0, 20};  // one level step along z, away from the first level

void BM_CopyLevelTemplate(benchmark::State& state) {
    const auto library = game::LoadBenchData(state);
    if (!library) return;
    platform::Engine engine;
    platform::Scene& scene = engine.GetScene();
    game::LoadMainScene(*library, scene);
    const auto level = library->Get<platform::SceneTemplate>("levels/farm_1.json");

    const auto before = AllocationCounter::Count();
    for (auto _ : state) {
        scene.Destroy(level->Instantiate(scene, LEVEL_PLACE));
        scene.FlushDestroyed();
    }
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::MAY_ALLOCATE);
}
BENCHMARK(BM_CopyLevelTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
