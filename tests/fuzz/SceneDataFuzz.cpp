// The scene-data loader on arbitrary bytes: they stand as the main scene in a copy of the shipped
// data, so that the main scene's references resolve, and are read and checked as `--validate`
// does: every file read, then the main scene built in a scratch scene. The other templates are
// the same in every run, so building them again would only slow the search down. One scratch
// engine serves all runs (a new engine costs more than the reading). Whatever the bytes, loading
// must end in a report, never in a crash.
#include "FuzzScratch.h"

#include "app/GameData.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path dataFolder;
platform::Engine* scratch;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsoleEnabled(false);
    dataFolder = fuzz::ScratchFolder() / "data";
    fs::copy(HERDLIFT_DATA_DIR, dataFolder, fs::copy_options::recursive);
    scratch = new platform::Engine;  // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteFile(dataFolder / game::MAIN_SCENE_FILE, data, size);
    platform::DataReport report;
    const auto library = platform::AssetLibrary::Load(dataFolder, report);
    if (const auto main = library->Get<platform::SceneTemplate>(game::MAIN_SCENE_FILE))
        main->Check(scratch->GetScene(), report);
    return 0;
}
