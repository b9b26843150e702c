// The bot's run through the shipped game from a first run, headless and back to back as
// `--autoplay --levels N --headless` runs it: how many simulated minutes a wall second plays
// (the counter sim_min_per_wall_s). Building the engine and the scene is left out; the bot's own
// look at the scene before every frame is in.
#include "AllocationReport.h"
#include "ShippedData.h"

#include "app/Autoplay.h"
#include "app/GameData.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace {

// A bound no run of the bot comes near (five levels take it about 6,000 frames).
constexpr std::int64_t FRAME_BOUND = 60 * 60 * 30;

void BM_AutoplayToALevelCount(benchmark::State& state) {
    const auto levels = static_cast<std::int32_t>(state.range(0));
    platform::DataReport report;
    const auto library = game::LoadGameData(HERDLIFT_DATA_DIR, report);
    if (!report.Ok()) return state.SkipWithError(report.ToString().c_str());
    double simulated = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<platform::Engine> engine(std::in_place);  // preferences in memory: a first run
        game::LoadMainScene(*library, engine->GetScene(), 1);
        game::Autoplay bot(*engine);
        state.ResumeTiming();
        const double start = engine->GetTime().time;
        std::int64_t frame = 0;
        for (; frame < FRAME_BOUND && bot.FinishedLevels() < levels; ++frame) {
            bot.BeforeFrame();
            engine->RunFrame(platform::Time::HEADLESS_DELTA_TIME);
        }
        if (bot.FinishedLevels() < levels) return state.SkipWithError("the bot did not finish its levels");
        simulated += engine->GetTime().time - start;
        frames += frame;
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["sim_min_per_wall_s"] = benchmark::Counter(simulated / 60, benchmark::Counter::kIsRate);
    state.counters["frames_per_run"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_AutoplayToALevelCount)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return game::AllocationReport::RunBenchmarks(argc, argv); }
