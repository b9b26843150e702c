// One frame of the game as it plays: the shipped main scene and first level, the joystick held
// and swept round so that the saucer flies in circles (turning, moving through its rigid body,
// its beam's trigger volume following), the fill areas' rings written, the walls and areas in the
// physics world. In steady state a frame must allocate nothing.
#include "AllocationReport.h"
#include "ShippedData.h"
#include "support/AllocationCounter.h"

#include "game/CollisionLayersFile.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "platform/ui/Input.h"
#include "saucer/Saucer.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using game::AllocationReport;
using platform::Vec2;

constexpr int WARM_UP_FRAMES = 240;
constexpr Vec2 PAD_CENTRE{270, 700};
constexpr float DEFLECTION_PIXELS = 60;  // of the pad's 75: 80 % of full speed
constexpr float TURN_PER_FRAME = 0.05f;  // radians: a circle of about 1.6 units

void BM_FrameOfTheFlyingSaucer(benchmark::State& state) {
    const auto library = game::LoadBenchData(state);
    if (!library) return;
    platform::Engine engine;
    game::UseCollisionLayers(*library, engine.Physics());
    library->Get<platform::SceneTemplate>("main.json")->LoadInto(engine.GetScene());
    platform::Input& input = engine.GetInput();
    input.QueuePress(PAD_CENTRE);

    float angle = 0;
    auto frame = [&] {
        angle += TURN_PER_FRAME;
        input.QueueMove(PAD_CENTRE + DEFLECTION_PIXELS * Vec2{std::cos(angle), std::sin(angle)});
        engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();

    const platform::Transform& saucer = engine.GetScene().FindComponent<game::Saucer>()->GetTransform();
    const platform::Vec3 start = saucer.Position();
    const auto before = AllocationCounter::Count();
    for (auto _ : state) frame();
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
    if (state.iterations() > 10 && saucer.Position() == start) state.SkipWithError("the saucer did not fly");
}
BENCHMARK(BM_FrameOfTheFlyingSaucer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
