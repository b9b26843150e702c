// The audio's two costs. Mixing: one second of sound with every voice busy and the music
// playing, as the device's thread mixes it in buffers of 1024 samples; it must stay under 1% of
// a core (10 ms of work for a second of sound) and allocate nothing. Synthesis: every sound the
// game ships, made from its data as the game does at load; under 20 ms for all of them.
#include "AllocationReport.h"
#include "ShippedData.h"
#include "support/AllocationCounter.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/MusicLoop.h"
#include "platform/audio/SoundEffect.h"
#include "platform/audio/Synth.h"
#include "platform/core/TypeRegistry.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::AllocationReport;

constexpr std::size_t BUFFER = 1024;

// Every file of data/sounds/, loaded.
struct ShippedSounds {
    std::vector<platform::AssetRef<platform::SoundEffect>> effects;
    std::vector<platform::AssetRef<platform::MusicLoop>> music;
};

ShippedSounds Load(const platform::AssetLibrary& library) {
    ShippedSounds sounds;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(HERDLIFT_DATA_DIR) / "sounds")) {
        const std::string name = "sounds/" + entry.path().filename().string();
        if (auto effect = library.Get<platform::SoundEffect>(name)) sounds.effects.push_back(effect);
        if (auto music = library.Get<platform::MusicLoop>(name)) sounds.music.push_back(music);
    }
    return sounds;
}

void BM_MixOneSecond(benchmark::State& state) {
    const auto library = game::LoadBenchData(state);
    if (!library) return;
    const ShippedSounds sounds = Load(*library);
    std::vector<std::vector<float>> effects;
    for (const auto& effect : sounds.effects) effects.push_back(effect->Synthesize());
    const std::vector<float> music = sounds.music.front()->Synthesize();
    const auto mixer = std::make_unique<platform::Mixer>();
    mixer->Submit({platform::MixerCommand::Kind::PlayMusic, music, 1, 1});
    std::array<float, BUFFER> out{};
    std::size_t next = 0;
    const auto fillVoices = [&] {
        for (int voice = 0; voice < platform::Mixer::MAX_VOICES; ++voice, ++next)
            mixer->Submit({platform::MixerCommand::Kind::PlayEffect, effects[next % effects.size()], 0.8f,
                           1.0f + 0.05f * static_cast<float>(voice)});
    };
    fillVoices();
    mixer->Mix(out);

    const auto before = AllocationCounter::Count();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (std::size_t mixed = 0; mixed < static_cast<std::size_t>(platform::AUDIO_SAMPLE_RATE); mixed += BUFFER) {
            fillVoices();  // every voice busy all the time: the oldest give way
            mixer->Mix(out);
        }
        benchmark::DoNotOptimize(out);
    }
    // Seconds of work (wall time, on this thread) per second of sound, in percent of one core.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    AllocationReport::PerIteration(state, before, AllocationReport::SteadyState::ALLOCATION_FREE);
    state.counters["core_percent"] = 100.0 * seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

void BM_SynthesizeShippedSounds(benchmark::State& state) {
    const auto library = game::LoadBenchData(state);
    if (!library) return;
    const ShippedSounds sounds = Load(*library);
    for (auto _ : state) {
        for (const auto& effect : sounds.effects) benchmark::DoNotOptimize(effect->Synthesize());
        for (const auto& music : sounds.music) benchmark::DoNotOptimize(music->Synthesize());
    }
    state.counters["sounds"] = static_cast<double>(sounds.effects.size() + sounds.music.size());
}
BENCHMARK(BM_SynthesizeShippedSounds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return AllocationReport::RunBenchmarks(argc, argv); }
