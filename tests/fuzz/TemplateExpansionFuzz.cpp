// Template expansion across files on arbitrary bytes: the input is a folder of templates, one file
// after another, each ended by a line that holds only "%%" (the last needs none), named
// templates/t0.json, templates/t1.json, ... so that they can hold each other by name. They are
// read and every one is built in a scratch scene, as `--validate` checks a data folder. Chains,
// fan-outs, cycles and overrides between the files must end in a report within the copy limits,
// never in a crash, a hang or all the memory there is.
#include "FuzzScratch.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/io/AssetLibrary.h"

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// More files than a limit's chain needs, few enough to keep a run quick.
constexpr std::size_t MAX_FILES = 64;
constexpr std::string_view FILE_END = "\n%%\n";

fs::path folder;
platform::Engine* scratch;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsoleEnabled(false);
    folder = fuzz::ScratchFolder() / "data";
    scratch = new platform::Engine;  // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fs::remove_all(folder);
    fs::create_directories(folder / "templates");
    std::string_view rest{reinterpret_cast<const char*>(data), size};
    for (std::size_t i = 0; i < MAX_FILES && !rest.empty(); ++i) {
        const std::size_t end = rest.find(FILE_END);
        const std::string_view text = rest.substr(0, end);
        fuzz::WriteFile(folder / fmt::format("templates/t{0}.json", i), reinterpret_cast<const std::uint8_t*>(text.data()),
                        text.size());
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + FILE_END.size());
    }
    platform::DataReport report;
    const auto library = platform::AssetLibrary::Load(folder, report);
    library->CheckTemplates(scratch->GetScene(), report);
    return 0;
}
