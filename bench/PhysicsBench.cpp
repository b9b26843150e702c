// One physics step of a level's worth of animals: kinematic bodies with box colliders standing
// on a grid, and one trigger volume (the saucer's beam) sweeping back and forth across them, so
// that contacts begin and end all the time. With roaming on, every animal moves a little each
// step, as their roaming tweens move them; with it off they stand still and the step only has to
// notice that. In steady state a step must allocate nothing.
#include "AllocationReport.h"
#include "support/AllocationCounter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using game::AllocationReport;
using platform::Vec3;

constexpr int COLUMNS = 40;
constexpr float SPACING = 2.0f;     // between animals on the grid
constexpr float ROAM_STEP = 0.01f;  // how far a roaming animal moves in a step
constexpr int ROAM_PERIOD = 40;     // steps until a roaming animal is back where it began
constexpr float BEAM_RADIUS = 2.0f;
constexpr float BEAM_STEP = 0.5f;  // how far the beam moves in a step
constexpr float BEAM_REACH = COLUMNS * SPACING;
constexpr int SWEEP_STEPS = static_cast<int>(BEAM_REACH / BEAM_STEP);  // one way across
constexpr int WARM_UP_STEPS = 4 * SWEEP_STEPS;                         // two sweeps there and back

// Counts what the beam catches; the count proves that the step really found the contacts.
class CatchCounter final : public platform::Component {
public:
    std::int64_t enters = 0;
    std::int64_t exits = 0;

protected:
    void OnTriggerEnter(platform::Collider&) override { ++enters; }
    void OnTriggerExit(platform::Collider&) override { ++exits; }
};

struct Level {
    platform::Engine engine;
    std::vector<platform::Transform*> animals;
    std::vector<Vec3> homes;
    platform::RigidBody* beam = nullptr;
    CatchCounter* counter = nullptr;
    std::int64_t step = 0;

    explicit Level(std::int64_t animalCount) {
        platform::Scene& scene = engine.GetScene();
        for (std::int64_t i = 0; i < animalCount; ++i) {
            platform::GameObject& animal = scene.CreateObject("animal " + std::to_string(i));
            const Vec3 home{SPACING * static_cast<float>(i % COLUMNS), 0.5f, SPACING * static_cast<float>(i / COLUMNS)};
            animal.GetTransform().SetPosition(home);
            animal.AddComponent<platform::RigidBody>().isKinematic = true;
            animal.AddComponent<platform::BoxCollider>().size = {0.8f, 1.0f, 1.2f};
            animals.push_back(&animal.GetTransform());
            homes.push_back(home);
        }
        platform::GameObject& saucer = scene.CreateObject("beam");
        saucer.GetTransform().SetPosition({0, 1, SPACING * 5});
        auto& volume = saucer.AddComponent<platform::SphereCollider>();
        volume.radius = BEAM_RADIUS;
        volume.isTrigger = true;
        beam = &saucer.AddComponent<platform::RigidBody>();
        beam->isKinematic = true;
        counter = &saucer.AddComponent<CatchCounter>();
    }

    void Step(bool roaming) {
        if (roaming) {
            const float offset =
                ROAM_STEP * static_cast<float>(step % ROAM_PERIOD < ROAM_PERIOD / 2 ? step % ROAM_PERIOD
                                                                                    : ROAM_PERIOD - step % ROAM_PERIOD);
            for (std::size_t i = 0; i < animals.size(); ++i) animals[i]->SetPosition(homes[i] + Vec3{offset, 0, 0});
        }
        const std::int64_t phase = step % (2 * SWEEP_STEPS);
        const float x = BEAM_STEP * static_cast<float>(phase < SWEEP_STEPS ? phase : 2 * SWEEP_STEPS - phase);
        beam->MovePosition({x, 1, SPACING * 5});
        platform::PhysicsWorld& physics = engine.Physics();
        physics.Simulate(platform::Time::FIXED_DELTA_TIME);
        physics.SendContactNotices();
        ++step;
    }
};

void BM_PhysicsStepOfAHerd(benchmark::State& state) {
    Level level(state.range(0));
    const bool roaming = state.range(1) != 0;
    for (int i = 0; i < WARM_UP_STEPS; ++i) level.Step(roaming);

    const auto before = AllocationCounter::Count();
    const std::int64_t entersBefore = level.counter->enters;
    for (auto _ : state) level.Step(roaming);
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
    const std::int64_t caught = level.counter->enters - entersBefore;
    state.counters["catches_per_step"] =
        benchmark::Counter(static_cast<double>(caught) / static_cast<double>(state.iterations()));
    if (state.iterations() >= SWEEP_STEPS && caught == 0) state.SkipWithError("the beam caught no animal");
}
BENCHMARK(BM_PhysicsStepOfAHerd)
    ->ArgNames({"animals", "roaming"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
