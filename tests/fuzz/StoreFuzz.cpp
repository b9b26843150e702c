// The preferences store opened on a file holding arbitrary bytes: it must open (as it is, or
// moved aside and started afresh), answer reads of every kind and take writes, never crash.
#include "FuzzScratch.h"

#include "platform/core/Log.h"
#include "platform/io/PreferencesStore.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = fuzz::ScratchFolder() / "store";
    std::filesystem::remove_all(folder);  // files moved aside by the last run
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.sqlite3";
    fuzz::WriteFile(file, data, size);

    const auto store = platform::OpenPreferencesFile(file);
    for (const char* key : {"GoldCount", "CurrentLevel", "BeamRadius", "Name"}) {
        store->HasKey(key);
        store->GetInt(key, -1);
        store->GetFloat(key, -1);
        store->GetString(key, "none");
    }
    store->SetInt("GoldCount", 7);
    store->SetFloat("Volume", 0.5f);
    store->SetString("Name", "fuzz");
    store->DeleteKey("CurrentLevel");
    return 0;
}
