// The scene-data loader on arbitrary bytes: they stand as the main scene beside the shipped
// tables and a stand-in for each shipped level (a bare root with its Level), so that the main
// scene's references resolve, and are read and checked as `--validate` does: every file read,
// then every template and scene built in a scratch scene. The stand-ins and one scratch engine
// for all runs keep each run quick (a new engine costs more than the reading); the levels' own
// files go through the same code. Whatever the bytes, loading must end in a report, never in a
// crash.
#include "FuzzScratch.h"

#include "app/GameData.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/io/AssetLibrary.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path dataFolder;
platform::Engine* scratch;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsoleEnabled(false);
    const fs::path shipped = HERDLIFT_DATA_DIR;
    dataFolder = fuzz::ScratchFolder() / "data";
    fs::create_directories(dataFolder / "levels");
    fs::copy(shipped / "tables", dataFolder / "tables", fs::copy_options::recursive);
    for (const auto& level : fs::directory_iterator(shipped / "levels"))
        std::ofstream(dataFolder / "levels" / level.path().filename())
            << R"({"root": {"name": ")" << level.path().stem().string() << R"(", "components": [{"type": "Level"}]}})";
    scratch = new platform::Engine;  // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteFile(dataFolder / game::MAIN_SCENE_FILE, data, size);
    platform::DataReport report;
    const auto library = platform::AssetLibrary::Load(dataFolder, report);
    library->CheckTemplates(scratch->GetScene(), report);
    return 0;
}
