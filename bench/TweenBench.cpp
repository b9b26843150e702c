// One engine frame with many running tweens: moves, and Catmull-Rom path moves. The frame's cost
// beyond the empty frame is the tween manager's advance. In steady state a frame must allocate
// nothing.
#include "AllocationReport.h"
#include "support/AllocationCounter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using game::AllocationReport;

// Enough frames for every tween to have taken its start values (and built its path).
constexpr int WARM_UP_FRAMES = 10;
constexpr float LOOP_SECONDS = 2.0f;

using StartTween = std::function<void(platform::TweenManager&, platform::Transform&, std::int64_t index)>;

void RunFrames(benchmark::State& state, const StartTween& start) {
    platform::Engine engine;
    const auto count = state.range(0);
    engine.Tweens().Reserve(static_cast<std::size_t>(count));
    std::vector<platform::Transform*> movers;
    for (std::int64_t i = 0; i < count; ++i) {
        auto& mover = engine.GetScene().CreateObject("mover " + std::to_string(i)).GetTransform();
        start(engine.Tweens(), mover, i);
        movers.push_back(&mover);
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);

    const auto before = AllocationCounter::Count();
    for (auto _ : state) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);

    // A manager that skipped its tweens would look fast: every one must still run and move.
    const platform::Vec3 was = movers.back()->LocalPosition();
    engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    if (engine.Tweens().ActiveCount() != static_cast<std::size_t>(count) || movers.back()->LocalPosition() == was)
        state.SkipWithError("the tweens did not all run");
}

void BM_FrameOfMoveTweens(benchmark::State& state) {
    RunFrames(state, [](platform::TweenManager& tweens, platform::Transform& mover, std::int64_t i) {
        tweens.DoMove(mover, {static_cast<float>(i % 100), 1, 5}, LOOP_SECONDS).SetLoops(-1);
    });
}
BENCHMARK(BM_FrameOfMoveTweens)->ArgName("tweens")->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameOfPathTweens(benchmark::State& state) {
    RunFrames(state, [](platform::TweenManager& tweens, platform::Transform& mover, std::int64_t i) {
        const float lane = static_cast<float>(i % 100);
        const std::array<platform::Vec3, 4> points = {
            platform::Vec3{lane, 2, 0}, {lane + 1, 4, 2}, {lane, 5, 4}, {lane - 1, 6, 2}};
        tweens.DoLocalPath(mover, points, LOOP_SECONDS, 10).SetLoops(-1);
    });
}
BENCHMARK(BM_FrameOfPathTweens)->ArgName("tweens")->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
