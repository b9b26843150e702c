// Renders what the README's round trip sounds like into a WAV file, through the same mixer the
// speakers hear, and prints its levels: the peak, the loudest second's RMS and the samples at or
// past full scale. For listening to a change, and for seeing that the mix never clips.
//
// Usage: round-trip-wav OUT.wav [FRAMES]   (960 frames by default: the sale, the coins, the purchase)
#include "app/GameData.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/InputScript.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

namespace {

void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// 16-bit mono PCM.
bool WriteWav(const std::string& file, const std::vector<float>& samples) {
    std::ofstream out(file, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, platform::AUDIO_SAMPLE_RATE, 4);
    Put(out, platform::AUDIO_SAMPLE_RATE * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (const float sample : samples)
        Put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767))), 2);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: round-trip-wav OUT.wav [FRAMES]\n");
        return 2;
    }
    const int frames = argc > 2 ? std::stoi(argv[2]) : 960;
    platform::Log::SetConsoleEnabled(false);
    platform::DataReport report;
    const auto library = game::LoadGameData(HERDLIFT_DATA_DIR, report);
    auto script = platform::InputScript::Load(HERDLIFT_SOURCE_DIR "/docs/round-trip-input.txt");
    if (!report.Ok() || std::holds_alternative<platform::InputScriptError>(script)) {
        std::fprintf(stderr, "the shipped data or the round trip's script does not load\n");
        return 1;
    }
    std::vector<float> heard;
    platform::Engine engine;
    engine.GetAudio().SetDevice(std::make_unique<platform::NullAudioDevice>(&heard));
    game::StoreLevelIndex(engine, 2);
    game::LoadMainScene(*library, engine.GetScene(), std::nullopt, game::MAIN_SCENE_FILE);
    const std::atomic<bool> stop{false};
    platform::RunHeadless(engine, frames, stop, {}, &std::get<platform::InputScript>(script));

    float peak = 0, loudestRms = 0;
    std::size_t clipped = 0;
    for (std::size_t start = 0; start < heard.size(); start += platform::AUDIO_SAMPLE_RATE) {
        const std::size_t end = std::min(heard.size(), start + platform::AUDIO_SAMPLE_RATE);
        double sum = 0;
        for (std::size_t i = start; i < end; ++i) {
            peak = std::max(peak, std::abs(heard[i]));
            clipped += std::abs(heard[i]) >= 1.0f;
            sum += static_cast<double>(heard[i]) * heard[i];
        }
        loudestRms = std::max(loudestRms, static_cast<float>(std::sqrt(sum / static_cast<double>(end - start))));
    }
    std::printf("%.2f s of sound, peak %.3f (%.1f dBFS), loudest second's RMS %.3f (%.1f dBFS), %zu samples at full scale\n",
                static_cast<double>(heard.size()) / platform::AUDIO_SAMPLE_RATE, peak, 20 * std::log10(peak), loudestRms,
                20 * std::log10(loudestRms), clipped);
    return WriteWav(argv[1], heard) ? 0 : 1;
}
