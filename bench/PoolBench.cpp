// Handing out a cash block from a pool of 100 and giving it back: with the pool all free (the
// first candidate is free) and with 99 blocks in use (the scan goes all the way round to the one
// free block). A hand-out must allocate nothing.
#include "AllocationReport.h"
#include "support/AllocationCounter.h"

#include "core/pools/PoolController.h"
#include "platform/core/DataReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using D_Framework::PoolController;
using D_Framework::PooledObjectType;
using game::AllocationReport;

constexpr std::int32_t POOL_SIZE = 100;

// A data folder of its own with one small template, removed when the benchmark is done.
class BlockTemplate {
public:
    BlockTemplate()
        : folder_(std::filesystem::temp_directory_path() / ("herdlift_pool_bench_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "cash_block.json")
            << R"({ "root": { "name": "CashBlock", "children": [{ "name": "Mesh" }] } })";
        library_ = platform::AssetLibrary::Load(folder_, report_);
    }
    ~BlockTemplate() { std::filesystem::remove_all(folder_); }

    platform::AssetRef<platform::SceneTemplate> Get() const {
        return library_->Get<platform::SceneTemplate>("cash_block.json");
    }
    const platform::DataReport& Report() const { return report_; }

private:
    std::filesystem::path folder_;
    platform::DataReport report_;
    std::unique_ptr<platform::AssetLibrary> library_;
};

void BM_HandOutCashBlock(benchmark::State& state) {
    const BlockTemplate block;
    if (!block.Report().Ok()) {
        state.SkipWithError(block.Report().ToString().c_str());
        return;
    }
    platform::Engine engine;
    platform::GameObject& root = engine.GetScene().CreateObject("Pools");
    root.SetActive(false);
    auto& controller = root.AddComponent<PoolController>();
    for (int type = 0; type < static_cast<int>(D_Framework::POOLED_OBJECT_TYPE_COUNT); ++type)
        controller.itemsToPool.push_back(
            {{block.Get(), type == static_cast<int>(PooledObjectType::CashBlock) ? POOL_SIZE : 1}, nullptr});
    root.SetActive(true);
    for (std::int64_t i = 0; i < state.range(0); ++i) controller.GetPooledElement(PooledObjectType::CashBlock);

    const auto before = AllocationCounter::Count();
    for (auto _ : state) {
        platform::GameObject* element = controller.GetPooledElement(PooledObjectType::CashBlock);
        if (!element) {
            state.SkipWithError("the pool handed out nothing although one block was free");
            break;
        }
        element->SetActive(false);
    }
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
}
BENCHMARK(BM_HandOutCashBlock)->ArgName("inUse")->Arg(0)->Arg(POOL_SIZE - 1);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
