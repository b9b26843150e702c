// The sound data reader on arbitrary bytes: they stand as one file of data/sounds/ in a folder of
// their own, read and checked as `--validate` does, and whatever effect or music they describe is
// synthesized as the game would make it. Whatever the bytes, loading ends in a report and the
// samples stay within full scale, never in a crash.
#include "FuzzScratch.h"

#include "platform/audio/MusicLoop.h"
#include "platform/audio/SoundEffect.h"
#include "platform/core/Log.h"
#include "platform/io/AssetLibrary.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path dataFolder;
constexpr const char* FILE_NAME = "sounds/fuzz.json";

void CheckFullScale(const std::vector<float>& samples) {
    for (const float sample : samples)
        if (!(std::abs(sample) <= 1.0f)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsoleEnabled(false);
    dataFolder = fuzz::ScratchFolder() / "data";
    fs::create_directories(dataFolder / "sounds");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteFile(dataFolder / FILE_NAME, data, size);
    platform::DataReport report;
    const auto library = platform::AssetLibrary::Load(dataFolder, report);
    if (const auto effect = library->Get<platform::SoundEffect>(FILE_NAME)) CheckFullScale(effect->Synthesize());
    if (const auto music = library->Get<platform::MusicLoop>(FILE_NAME)) CheckFullScale(music->Synthesize());
    return 0;
}
