// The persistent key-value preferences store: integer, float and text values under text keys.
// A key holds one kind of value; reading it as another kind gives the read's default and logs one
// error naming the key (once, until the key is written again).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback) const = 0;
    virtual float GetFloat(std::string_view key, float fallback) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
};

// Keeps values for the life of the object only; for tests and as the stand-in when no file works.
std::unique_ptr<PreferencesStore> CreateMemoryPreferencesStore();

// An SQLite file. Every write is committed before the call returns. A file that is not a valid
// store, or fails its integrity check, is logged, moved aside as "<path>.corrupt-<UTC timestamp>"
// and replaced by an empty store. A store that cannot be written (no permission, a full disk) is
// reported once; its saved values are still read, and this run's changes live in memory. A row
// holding no value of the store's kinds (NULL, a blob, an integer beyond 32 bits) is logged with its
// key and reads as the default.
std::unique_ptr<PreferencesStore> OpenPreferencesFile(const std::filesystem::path& path);

// $XDG_DATA_HOME/herdlift/prefs.sqlite3, or ~/.local/share/herdlift/prefs.sqlite3.
std::filesystem::path DefaultPreferencesPath();

}  // namespace platform
