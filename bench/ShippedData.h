// The data a whole-frame benchmark runs on: the shipped data folder, or another one laid out like
// it. A folder with errors skips the benchmark with the data report as its reason.
#pragma once

#include "platform/core/DataReport.h"
#include "platform/io/AssetLibrary.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace game {

// Null when the folder has errors; the benchmark is then marked skipped and should return.
inline std::unique_ptr<platform::AssetLibrary> LoadBenchData(benchmark::State& state,
                                                             const std::filesystem::path& folder = HERDLIFT_DATA_DIR) {
    platform::DataReport report;
    auto library = platform::AssetLibrary::Load(folder, report);
    if (report.Ok()) return library;
    state.SkipWithError(report.ToString().c_str());
    return nullptr;
}

}  // namespace game
