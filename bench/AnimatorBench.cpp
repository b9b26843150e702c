// One frame of a herd: 300 animals copied from the shipped templates, the nine kinds in turn,
// every other one walking and the rest idling, so that every animator poses its model each frame.
// Nothing is drawn. Every few frames an animal switches between walking and idling, as roaming
// animals do. With animated 0 the animators are disabled: the difference is what posing the
// models costs. In steady state a frame must allocate nothing.
#include "AllocationReport.h"
#include "ShippedData.h"
#include "support/AllocationCounter.h"

#include "game/CollisionLayersFile.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using game::AllocationReport;

constexpr int ANIMALS = 300;
constexpr int COLUMNS = 20;
constexpr float SPACING = 2.5f;
constexpr int WARM_UP_FRAMES = 10;
constexpr int FRAMES_PER_SWITCH = 5;
constexpr std::array KINDS{"hen", "sheep", "cow", "donkey", "stickman", "cat", "dog", "zebra", "dinosaur"};

void BM_FrameOfAnimatedAnimals(benchmark::State& state) {
    const auto library = game::LoadBenchData(state);
    if (!library) return;
    platform::Engine engine;
    game::UseCollisionLayers(*library, engine.Physics());
    std::vector<platform::Animator*> animators;
    for (int i = 0; i < ANIMALS; ++i) {
        const std::string file = std::string("templates/animals/") + KINDS[i % KINDS.size()] + ".json";
        const platform::Vec3 at{static_cast<float>(i % COLUMNS) * SPACING, 0,
                                static_cast<float>(i / COLUMNS) * SPACING};
        platform::GameObject& animal = library->Get<platform::SceneTemplate>(file)->Instantiate(engine.GetScene(), at);
        animators.push_back(animal.GetComponent<platform::Animator>());
        if (i % 2 == 0) animators.back()->SetTrigger("Walk");
        animators.back()->SetEnabled(state.range(0) != 0);
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);

    std::size_t frame = 0;
    const auto before = AllocationCounter::Count();
    for (auto _ : state) {
        if (++frame % FRAMES_PER_SWITCH == 0) {
            platform::Animator& animal = *animators[(frame / FRAMES_PER_SWITCH) % animators.size()];
            animal.SetTrigger(animal.PlayingClip() == "walk" ? "Idle A" : "Walk");
        }
        engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    }
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
}
BENCHMARK(BM_FrameOfAnimatedAnimals)->ArgName("animated")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
