// The preferences store opened on a file holding arbitrary bytes: it must open (as it is, or
// moved aside and started afresh) or refuse the file with its own error, answer reads of every
// kind and take writes, never crash.
#include "FuzzScratch.h"

#include "platform/core/Log.h"
#include "platform/io/PreferencesStore.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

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

    std::unique_ptr<platform::PreferencesStore> store;
    try {
        store = platform::OpenPreferencesFile(file);
    } catch (const platform::PreferencesFileRefused&) {
        return 0;  // not a store of the game's: left as it was
    }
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
