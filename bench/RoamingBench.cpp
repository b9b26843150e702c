// Roaming herds and the navigation meshes they walk.
//
// BM_RoamingHerd: one frame of a large open level (a 160x160 field fenced round, with 40 boxes
// standing about in it) with N animals of a shipped template roaming it, headless: hens, which
// walk the level's navigation mesh as one crowd, or cats, which walk in straight lines and stop at
// the fences. Warmed up for twenty seconds, so that every animal has set off and the crowd has
// grown to hold them; a steady frame must allocate nothing. Compare the time per animal across N
// for how the cost grows. On the one level the herd grows denser with N (each animal has more
// neighbours to keep apart from); with "spread" the field grows with the herd instead, 25.6
// square units an animal (the density of 1,000 on the large level). The field lies on the game's
// collision layers (the ground on Ground, fences and boxes on Walls, the animals on their own
// layer), so animals touch only the walls they walk into, as in the game.
//
// BM_BuildNavMesh: building the navigation mesh of each shipped level as the level is created, and
// of a 60x60 level with 40 obstacles (the time is the build's own, which the surface measures).
#include "AllocationReport.h"
#include "ShippedData.h"
#include "support/AllocationCounter.h"

#include "game/CollisionLayersFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshWalkable.h"
#include "platform/physics/BoxCollider.h"
#include "world/AnimalMovementControllerBase.h"
#include "world/Wall.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using game::AllocationReport;
using platform::Vec3;

constexpr int WARM_UP_FRAMES = 1200;
constexpr float LARGE_SIDE = 160;
constexpr float AREA_PER_ANIMAL = LARGE_SIDE * LARGE_SIDE / 1000;
constexpr int OBSTACLES = 40;

// A square level of the given side made in code, as a level template would make it: its root
// carries the surface, and the ground, the fences round it (Walls as well) and `obstacles` boxes
// of 1 to 3 units a side, placed by a fixed series, are below it. Built inactive and then woken,
// so the mesh is built once with all of it.
// On the game's collision layers, which it puts the engine's physics world on.
platform::GameObject& MakeField(platform::Engine& engine, const platform::AssetLibrary& library, float side,
                                int obstacles, float cellSize) {
    game::UseCollisionLayers(library, engine.Physics());
    platform::Scene& scene = engine.GetScene();
    platform::GameObject& root = scene.CreateObject("Field");
    root.SetActive(false);
    auto& surface = root.AddComponent<platform::NavMeshSurface>();
    surface.settings.cellSize = cellSize;
    surface.settings.agentRadius = 0.45f;  // as the shipped farms: the larger animals clear the fences
    const auto box = [&](const char* name, Vec3 base, Vec3 size) -> platform::GameObject& {
        platform::GameObject& object = scene.CreateObject(name, &root.GetTransform());
        object.GetTransform().SetPosition(base);
        auto& collider = object.AddComponent<platform::BoxCollider>();
        collider.layer = std::string_view(name) == "Ground" ? "Ground" : "Walls";
        collider.size = size;
        collider.center = {0, size.y / 2, 0};
        return object;
    };
    box("Ground", {0, -1, 0}, {side, 1, side}).AddComponent<platform::NavMeshWalkable>();
    const float half = side / 2;
    const std::array<std::pair<Vec3, Vec3>, 4> fences{{{{0, 0, half}, {side, 2, 0.4f}},
                                                       {{0, 0, -half}, {side, 2, 0.4f}},
                                                       {{half, 0, 0}, {0.4f, 2, side}},
                                                       {{-half, 0, 0}, {0.4f, 2, side}}}};
    for (const auto& [base, size] : fences) {
        platform::GameObject& fence = box("Fence", base, size);
        fence.AddComponent<platform::NavMeshObstacle>();
        fence.AddComponent<game::Wall>();
    }
    platform::Random::Seed(11);
    for (int i = 0; i < obstacles; ++i) {
        const Vec3 base{platform::Random::Range(-half + 4, half - 4), 0, platform::Random::Range(-half + 4, half - 4)};
        const Vec3 size{platform::Random::Range(1.0f, 3.0f), 1.2f, platform::Random::Range(1.0f, 3.0f)};
        platform::GameObject& obstacle = box("Obstacle", base, size);
        obstacle.AddComponent<platform::NavMeshObstacle>();
        obstacle.AddComponent<game::Wall>();
    }
    root.SetActive(true);
    return root;
}

std::unique_ptr<platform::AssetLibrary> ShippedData(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);  // levels outside the game miss its stats tables
    return game::LoadBenchData(state);
}

// The shipped templates: hens walk the mesh, cats in straight lines.
constexpr std::array<const char*, 2> KINDS{"templates/animals/hen.json", "templates/animals/cat.json"};

// A herd of one kind spread over a field with obstacles.
struct Herd {
    platform::GameObject* field = nullptr;
    std::vector<const game::AnimalMovementControllerBase*> animals;
};

Herd MakeHerd(platform::Engine& engine, const platform::AssetLibrary& library, std::size_t kind, int count,
              bool spread) {
    platform::Scene& scene = engine.GetScene();
    const float side = spread ? std::sqrt(AREA_PER_ANIMAL * static_cast<float>(count)) : LARGE_SIDE;
    // Coarser voxels for the largest field: its mesh would take long to build at the finer ones.
    Herd herd{&MakeField(engine, library, side, OBSTACLES, side > 200 ? 0.5f : 0.25f), {}};
    const auto animal = library.Get<platform::SceneTemplate>(KINDS[kind]);
    platform::Random::Seed(5);
    while (static_cast<int>(herd.animals.size()) < count) {
        const Vec3 at{platform::Random::Range(-side / 2 + 2, side / 2 - 2), 0,
                      platform::Random::Range(-side / 2 + 2, side / 2 - 2)};
        platform::GameObject& object =
            animal->Instantiate(scene, at, platform::IDENTITY_ROTATION, &herd.field->GetTransform());
        herd.animals.push_back(object.GetComponent<game::AnimalMovementControllerBase>());
    }
    return herd;
}

void BM_RoamingHerd(benchmark::State& state) {
    const auto kind = static_cast<std::size_t>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const bool spread = state.range(2) != 0;
    const auto library = ShippedData(state);
    if (!library) return;
    platform::Engine engine;
    const std::vector<const game::AnimalMovementControllerBase*> herd =
        MakeHerd(engine, *library, kind, count, spread).animals;
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);

    std::int64_t walking = 0;
    const auto before = AllocationCounter::Count();
    for (auto _ : state) {
        engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
        state.PauseTiming();
        for (const game::AnimalMovementControllerBase* roaming : herd) walking += roaming->IsWalking() ? 1 : 0;
        state.ResumeTiming();
    }
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
    state.counters["walking"] = benchmark::Counter(static_cast<double>(walking), benchmark::Counter::kAvgIterations);
    state.counters["per_animal"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(std::string(kind == 0 ? "navmesh hens" : "simple cats") + (spread ? ", spread" : ""));
}
BENCHMARK(BM_RoamingHerd)
    ->ArgsProduct({{0, 1}, {100, 1000, 10000}, {0, 1}})
    ->ArgNames({"kind", "animals", "spread"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// Destroying a roaming herd's level in play: every animal with its routines, agents and colliders.
void BM_DestroyHerd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto library = ShippedData(state);
    if (!library) return;
    for (auto _ : state) {
        platform::Engine engine;
        const Herd herd = MakeHerd(engine, *library, 0, count, true);
        for (int i = 0; i < 10; ++i) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
        const auto start = std::chrono::steady_clock::now();
        engine.GetScene().Destroy(*herd.field);
        engine.GetScene().FlushDestroyed();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_DestroyHerd)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("animals")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Each iteration creates the level in an engine of its own (so that no mesh built before is at
// hand) and counts the time the surface took for its mesh.
void BuildEachTime(benchmark::State& state, const std::function<platform::GameObject&(platform::Engine&)>& make) {
    for (auto _ : state) {
        platform::Engine engine;
        const auto* surface = make(engine).GetComponentInChildren<platform::NavMeshSurface>();
        if (!surface || !surface->Mesh()) {
            state.SkipWithError("no navigation mesh was built");
            return;
        }
        state.SetIterationTime(surface->BuildMilliseconds() / 1000);
        state.counters["polygons"] = surface->Mesh()->PolygonCount();
    }
}

void BM_BuildNavMesh_ShippedLevel(benchmark::State& state, const char* file) {
    const auto library = ShippedData(state);
    if (!library) return;
    const auto level = library->Get<platform::SceneTemplate>(file);
    BuildEachTime(state, [&](platform::Engine& engine) -> platform::GameObject& {
        return level->Instantiate(engine.GetScene(), Vec3{0});
    });
}
BENCHMARK_CAPTURE(BM_BuildNavMesh_ShippedLevel, tutorial_1, "levels/tutorial_1.json")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildNavMesh_ShippedLevel, tutorial_2, "levels/tutorial_2.json")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildNavMesh_ShippedLevel, farm_1, "levels/farm_1.json")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildNavMesh_ShippedLevel, farm_2, "levels/farm_2.json")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildNavMesh_ShippedLevel, farm_3, "levels/farm_3.json")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A level switch during play: the next farm comes in one level step along z while the last one
// still stands, and finds its mesh among those built (all shipped levels share one).
void BM_NavMeshOfTheNextLevel(benchmark::State& state) {
    const auto library = ShippedData(state);
    if (!library) return;
    platform::Engine engine;
    platform::Scene& scene = engine.GetScene();
    library->Get<platform::SceneTemplate>("levels/farm_1.json")->Instantiate(scene, Vec3{0});
    const auto next = library->Get<platform::SceneTemplate>("levels/farm_2.json");
    for (auto _ : state) {
        platform::GameObject& level = next->Instantiate(scene, Vec3{0, 0, 20});
        const auto* surface = level.GetComponent<platform::NavMeshSurface>();
        if (!surface || !surface->MeshWasShared()) {
            state.SkipWithError("the next level built its mesh again");
            return;
        }
        state.SetIterationTime(surface->BuildMilliseconds() / 1000);
        scene.Destroy(level);
        scene.FlushDestroyed();
    }
}
BENCHMARK(BM_NavMeshOfTheNextLevel)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A 60x60 level with 40 obstacles, at finer cells (0.1, 0.15) and at the shipped levels' (0.2).
void BM_BuildNavMesh_Large(benchmark::State& state) {
    const float cellSize = static_cast<float>(state.range(0)) / 100;
    const auto library = ShippedData(state);
    if (!library) return;
    BuildEachTime(state, [&](platform::Engine& engine) -> platform::GameObject& {
        return MakeField(engine, *library, 60, OBSTACLES, cellSize);
    });
}
BENCHMARK(BM_BuildNavMesh_Large)->Arg(10)->Arg(15)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
