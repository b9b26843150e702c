// One frame of a crowded level: the shipped main scene on the first farm with a herd of 300
// animals of the shipped templates (the kinds the first beam can take, each roaming and animated
// as in the game and holding a grab bar from a pool grown to hold them all) set out in rings
// round the level's centre, and the saucer (capacity at its highest upgrade) carried round the
// ring at 6 units a second, so that its beam sweeps along the herd and charges the animals it
// covers. None stays covered long enough to be lifted (a quarter of a second at most, where a
// charge takes 41 frames), and each has lost its charge again by the next lap. Two animals fly
// up the beam all along (their lift lasts longer than any run). Headless, so the figure is the
// frame before drawing. In steady state a frame must allocate nothing.
#include "AllocationReport.h"
#include "ShippedData.h"
#include "support/AllocationCounter.h"

#include "core/D_Rotator.h"
#include "core/events/EventController.h"
#include "game/GameStatsController.h"
#include "game/Level.h"
#include "game/LevelController.h"
#include "game/MainScene.h"
#include "game/ValueCalculator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/PreferencesStore.h"
#include "platform/io/SceneTemplate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/TweenManager.h"
#include "saucer/Saucer.h"
#include "saucer/SaucerRay.h"
#include "world/GrabbableObject.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using game::AllocationReport;
using game::GrabPhase;
using platform::Vec3;

constexpr int FIRST_FARM = 2;
constexpr float CIRCLE_RADIUS = 4.5f;  // the saucer's sphere stays clear of the level's areas
constexpr float SAUCER_SPEED = 6;
constexpr int HERD_RINGS = 5;
constexpr int HERD_RING_SIZE = 60;      // 300 animals
constexpr float HERD_RING_STEP = 0.5f;  // from one unit inside the saucer's circle to one outside
constexpr int LIFTING = 2;
constexpr float ENDLESS_LIFT_SECONDS = 1e6f;
constexpr int WARM_UP_LAPS = 3;
constexpr int TWEEN_RECORDS_AHEAD = 400;
constexpr std::array HERD_KINDS{"templates/animals/hen.json", "templates/animals/sheep.json",
                                "templates/animals/cat.json"};
constexpr int GRAB_BAR_POOL = 1;
// The herd, the level's own animals and the two that fly.
constexpr int GRAB_BARS = HERD_RINGS * HERD_RING_SIZE + 40;

// A copy of the shipped data whose grab-bar pool holds a bar for every animal of the herd; gone
// with the object.
class HerdData {
public:
    HerdData() : folder_(std::filesystem::temp_directory_path() / ("herd-frame-" + std::to_string(getpid()))) {
        std::filesystem::copy(HERDLIFT_DATA_DIR, folder_, std::filesystem::copy_options::recursive);
        const std::filesystem::path main = folder_ / "main.json";
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(main));
        for (nlohmann::json& object : scene["objects"])
            if (object["name"] == "Pools")
                object["components"][0]["itemsToPool"][GRAB_BAR_POOL]["pooledAmount"] = GRAB_BARS;
        std::ofstream(main) << scene.dump(2);
    }
    ~HerdData() { std::filesystem::remove_all(folder_); }
    HerdData(const HerdData&) = delete;
    HerdData& operator=(const HerdData&) = delete;
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// Whatever the grab speed: value + 0 x speed.
std::shared_ptr<game::ValueCalculator> Constant(float value) {
    auto calculator = std::make_shared<game::ValueCalculator>();
    calculator->initialValue = value;
    calculator->operationType = game::ValueCalculator::OperationType::Multiplication;
    return calculator;
}

// One that flies up the beam all along: a solid box with a spinning model child.
game::GrabbableObject& AddFlyingAnimal(platform::Scene& scene, platform::Transform& level, Vec3 position) {
    platform::GameObject& object = scene.CreateObject("Animal", &level);
    object.SetActive(false);
    object.GetTransform().SetPosition(position);
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.size = {0.5f, 1, 0.5f};
    box.layer = "Grabbable";  // as the shipped animals
    scene.CreateObject("Rotator", &object.GetTransform()).AddComponent<D_Framework::D_Rotator>();
    auto& animal = object.AddComponent<game::GrabbableObject>();
    animal.grabProgressStepCalculator = Constant(game::GrabbableObject::INITIAL_GRAB_PROGRESS_STEP);
    animal.grabDurationCalculator = Constant(ENDLESS_LIFT_SECONDS);
    animal.isGrabbedInstantly = true;
    object.SetActive(true);
    return animal;
}

void BM_FrameOfTheBeamOverAHerd(benchmark::State& state) {
    const HerdData data;
    const auto library = game::LoadBenchData(state, data.Folder());
    if (!library) return;
    auto preferences = platform::CreateMemoryPreferencesStore();
    preferences->SetInt(game::LevelController::CURRENT_LEVEL_INDEX_PREFS_KEY, FIRST_FARM);
    preferences->SetInt(game::GameStatsController::CAPACITY_PREFS_KEY, 5);
    platform::Engine engine{std::move(preferences)};
    platform::Scene& scene = engine.GetScene();
    game::LoadMainScene(*library, scene);
    engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    // A touch reaches the beam down, as a player's first one does.
    D_Framework::Events::EventController::TriggerEvent(D_Framework::Events::ObservedEventType::InputStarted);
    // The most tweens at once may come late in a run, when the bars' toggles happen to meet: their
    // records are made ahead, as a pool's elements are.
    std::vector<platform::TweenHandle> ahead;
    for (int i = 0; i < TWEEN_RECORDS_AHEAD; ++i) ahead.push_back(engine.Tweens().Sequence());
    for (const platform::TweenHandle& tween : ahead) tween.Kill();

    platform::Transform& level = game::LevelController::Instance()->CurrentLevel()->GetTransform();
    const Vec3 centre = level.Position();
    std::vector<game::GrabbableObject*> herd;
    for (int ring = 0; ring < HERD_RINGS; ++ring) {
        const float radius = CIRCLE_RADIUS + (static_cast<float>(ring) - (HERD_RINGS - 1) * 0.5f) * HERD_RING_STEP;
        for (int i = 0; i < HERD_RING_SIZE; ++i) {
            const float at =
                2 * glm::pi<float>() * (static_cast<float>(i) + 0.5f * static_cast<float>(ring % 2)) / HERD_RING_SIZE;
            const auto kind = library->Get<platform::SceneTemplate>(HERD_KINDS[herd.size() % HERD_KINDS.size()]);
            platform::GameObject& animal =
                kind->Instantiate(scene, centre + radius * Vec3{std::cos(at), 0, std::sin(at)}, platform::IDENTITY_ROTATION,
                                  &level);
            herd.push_back(animal.GetComponent<game::GrabbableObject>());
        }
    }
    game::SaucerRay& beam = *scene.FindComponent<game::Saucer>()->Ray();
    for (int i = 0; i < LIFTING; ++i) AddFlyingAnimal(scene, level, centre).Interact(beam);

    platform::Transform& saucer = beam.GetTransform().Root();
    const float height = saucer.Position().y;
    const float turnPerFrame = SAUCER_SPEED / CIRCLE_RADIUS * platform::Time::HEADLESS_DELTA_TIME;
    const int lapFrames = static_cast<int>(2 * glm::pi<float>() / turnPerFrame);
    float angle = 0;
    auto frame = [&] {
        angle += turnPerFrame;
        saucer.SetPosition(centre + Vec3{CIRCLE_RADIUS * std::cos(angle), height, CIRCLE_RADIUS * std::sin(angle)});
        engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    };
    for (int i = 0; i < WARM_UP_LAPS * lapFrames; ++i) frame();

    std::array<std::int64_t, 5> phases{};
    const auto before = AllocationCounter::Count();
    for (auto _ : state) {
        frame();
        state.PauseTiming();
        for (const game::GrabbableObject* animal : herd) ++phases[static_cast<std::size_t>(animal->Phase())];
        state.ResumeTiming();
    }
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
    const auto perFrame = [&](GrabPhase phase) {
        return benchmark::Counter(static_cast<double>(phases[static_cast<std::size_t>(phase)]),
                                  benchmark::Counter::kAvgIterations);
    };
    state.counters["charging"] = perFrame(GrabPhase::Charging);
    state.counters["free"] = perFrame(GrabPhase::Free);
    state.counters["cargo"] = static_cast<double>(beam.GrabbedObjectCount());
}
BENCHMARK(BM_FrameOfTheBeamOverAHerd)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
