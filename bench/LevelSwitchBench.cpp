// A level switch on the shipped main scene, as the game makes it when the next-level area fills:
// the level controller creates the next level one level step along, and the level before it is
// destroyed. The time is the two together (the game destroys the last level a moment later,
// in a frame of its own; here it follows at once). Per level switched to, the level standing
// before it being the one the game plays before it:
//
// BM_LevelSwitch_Repeated: the layout of the next level was made before in the run, so the next
// level takes its navigation mesh from those kept (every switch in a run of the shipped levels,
// which share one layout).
// BM_LevelSwitch_FirstVisit: the next level's layout is new to the run, so its mesh is built. Each
// iteration runs in an engine of its own, on a copy of the shipped data whose level before is
// made with another (here immaterial) slope for its agents, so that its mesh is not the next
// level's. With "cell 0.1" the copy's levels are voxelised at 0.1 units, as they were before the
// shipped farm took its coarser cells, for the two side by side.
#include "AllocationReport.h"
#include "ShippedData.h"
#include "support/AllocationCounter.h"

#include "game/CollisionLayersFile.h"
#include "game/Level.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/PreferencesStore.h"
#include "platform/io/SceneTemplate.h"
#include "platform/nav/NavMeshSurface.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

using game::AllocationReport;

// The shipped levels in the order a run plays them, by level index.
constexpr std::array<const char*, 5> LEVEL_FILES{"levels/tutorial_1.json", "levels/tutorial_2.json",
                                                 "levels/farm_1.json", "levels/farm_2.json", "levels/farm_3.json"};

// An engine on the shipped main scene whose first frame has created the level of `index`.
class MainScene {
public:
    MainScene(const platform::AssetLibrary& library, std::int32_t index)
        : engine_(Preferences(index)), scene_(engine_.GetScene()) {
        game::UseCollisionLayers(library, engine_.Physics());
        library.Get<platform::SceneTemplate>("main.json")->LoadInto(scene_);
        engine_.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
        levels_ = game::LevelController::Instance();
    }

    game::LevelController* Levels() const { return levels_ && levels_->CurrentLevel() ? levels_ : nullptr; }

    // The switch: the next level comes in, the one before it goes. The next level's surface.
    const platform::NavMeshSurface* Switch() {
        platform::GameObject& before = levels_->CurrentLevel()->GetGameObject();
        levels_->IncreaseCurrentLevelIndex();
        levels_->CreateLevel(0);
        scene_.Destroy(before);
        scene_.FlushDestroyed();
        return levels_->CurrentLevel()->GetComponent<platform::NavMeshSurface>();
    }

    // Back to the level of `index`, as the game would have it before the switch (not timed).
    void Return(std::int32_t index) {
        platform::GameObject& after = levels_->CurrentLevel()->GetGameObject();
        engine_.Preferences().SetInt(game::LevelController::CURRENT_LEVEL_INDEX_PREFS_KEY, index);
        levels_->LoadData();
        levels_->CreateLevel(0);
        scene_.Destroy(after);
        scene_.FlushDestroyed();
    }

private:
    static std::unique_ptr<platform::PreferencesStore> Preferences(std::int32_t index) {
        auto preferences = platform::CreateMemoryPreferencesStore();
        preferences->SetInt(game::LevelController::CURRENT_LEVEL_INDEX_PREFS_KEY, index);
        return preferences;
    }

    platform::Engine engine_;
    platform::Scene& scene_;
    game::LevelController* levels_ = nullptr;
};

// A copy of the shipped data in which the level before the one switched to has a mesh of its
// own, and every level optionally another cell size; gone with the object.
class FirstVisitData {
public:
    FirstVisitData(std::size_t levelBefore, std::optional<float> cellSize)
        : folder_(std::filesystem::temp_directory_path() /
                  ("level-switch-" + std::to_string(getpid()) + "-" + std::to_string(levelBefore))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::copy(HERDLIFT_DATA_DIR, folder_, std::filesystem::copy_options::recursive);
        if (cellSize) Edit("templates/farm.json", [&](nlohmann::json& surface) { surface["cellSize"] = *cellSize; });
        Edit(LEVEL_FILES[levelBefore], [](nlohmann::json& surface) { surface["agentMaxSlope"] = 44; });
    }
    ~FirstVisitData() { std::filesystem::remove_all(folder_); }
    FirstVisitData(const FirstVisitData&) = delete;
    FirstVisitData& operator=(const FirstVisitData&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    // Changes the NavMeshSurface settings at the root of a template, adding them if it has none.
    template <class Change>
    void Edit(const char* file, Change change) {
        const std::filesystem::path path = folder_ / file;
        nlohmann::json level = nlohmann::json::parse(std::ifstream(path));
        nlohmann::json& components = level["root"]["components"];
        nlohmann::json* surface = nullptr;
        for (nlohmann::json& component : components)
            if (component["type"] == "NavMeshSurface") surface = &component;
        if (!surface) {
            components.push_back({{"type", "NavMeshSurface"}});
            surface = &components.back();
        }
        change(*surface);
        std::ofstream(path) << level.dump(2);
    }

    std::filesystem::path folder_;
};

void BM_LevelSwitch_Repeated(benchmark::State& state) {
    const auto index = static_cast<std::int32_t>(state.range(0));
    const auto library = game::LoadBenchData(state);
    if (!library) return;
    platform::Log::SetConsoleEnabled(false);  // the looping levels name themselves as they come
    MainScene main(*library, index - 1);
    if (!main.Levels()) {
        state.SkipWithError("the shipped scene made no level");
        return;
    }
    main.Switch();  // the next level's layout is now among those made in the run
    main.Return(index - 1);
    const auto before = AllocationCounter::Count();
    for (auto _ : state) {
        const platform::NavMeshSurface* surface = main.Switch();
        state.PauseTiming();
        if (!surface || !surface->MeshWasShared()) {
            state.SkipWithError("the next level built its mesh again");
            break;
        }
        main.Return(index - 1);
        state.ResumeTiming();
    }
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::MAY_ALLOCATE);
    state.SetLabel(LEVEL_FILES[static_cast<std::size_t>(index)]);
}

void BM_LevelSwitch_FirstVisit(benchmark::State& state) {
    const auto index = static_cast<std::int32_t>(state.range(0));
    const bool finerCells = state.range(1) != 0;
    const FirstVisitData data(static_cast<std::size_t>(index - 1),
                              finerCells ? std::optional<float>{0.1f} : std::nullopt);
    const auto library = game::LoadBenchData(state, data.Folder());
    if (!library) return;
    platform::Log::SetConsoleEnabled(false);
    double buildMilliseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            MainScene main(*library, index - 1);
            if (!main.Levels()) {
                state.SkipWithError("the shipped scene made no level");
                break;
            }
            state.ResumeTiming();
            const platform::NavMeshSurface* surface = main.Switch();
            state.PauseTiming();
            if (!surface || !surface->Mesh() || surface->MeshWasShared()) {
                state.SkipWithError("the next level found no new mesh to build");
                break;
            }
            buildMilliseconds += surface->BuildMilliseconds();
        }
        state.ResumeTiming();
    }
    state.counters["mesh_ms"] = benchmark::Counter(buildMilliseconds, benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string(LEVEL_FILES[static_cast<std::size_t>(index)]) + (finerCells ? ", cell 0.1" : ""));
}

}  // namespace

BENCHMARK(BM_LevelSwitch_Repeated)->DenseRange(1, 4)->ArgName("level")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSwitch_FirstVisit)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 4, 1), {0, 1}})
    ->ArgNames({"level", "finer"})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
