// The persistent key-value preferences store: integer, float and text values under text keys.
// A key holds one kind of value; reading it as another kind gives the read's default and logs one
// error naming the key (once, until the key is written again).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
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

    // The writes between the two calls reach the file together or not at all: a kill in between
    // loses all of them. Pairs may nest; the outermost one counts. A store without a file has
    // nothing to do.
    virtual void BeginTransaction() {}
    virtual void CommitTransaction() {}
};

// Holds a store's writes for one commit while it lives.
class PreferencesTransaction {
public:
    explicit PreferencesTransaction(PreferencesStore& store) : store_(store) { store_.BeginTransaction(); }
    ~PreferencesTransaction() { store_.CommitTransaction(); }
    PreferencesTransaction(const PreferencesTransaction&) = delete;
    PreferencesTransaction& operator=(const PreferencesTransaction&) = delete;

private:
    PreferencesStore& store_;
};

// A file the store will not use at all, and leaves exactly as it is; what() says why, naming it.
class PreferencesFileRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps values for the life of the object only; for tests and as the stand-in when no file works.
std::unique_ptr<PreferencesStore> CreateMemoryPreferencesStore();

// An SQLite file. Every write is committed before the call returns (or, in a transaction, when it
// ends). Beside it live SQLite's "-wal" and "-shm" files and "<path>.lock" (StoreLock).
//
// Throws PreferencesFileRefused, touching nothing, for a path that is not a regular file (a
// device, a pipe, a folder), a file that is not an SQLite database, another program's database,
// and a store another process has open.
//
// A store of this game that is damaged (its table of another shape, a failed integrity check) is
// logged and moved aside, with its -wal, -shm and -journal files, into the new folder
// "<path>.corrupt-<UTC timestamp>", which appears whole or not at all; an empty store takes its
// place. A store written by a newer version of the game is read and never written. A store that
// cannot be written (no permission, a full disk) is reported once; its saved values are still
// read, and this run's changes live in memory. A row holding no value of the store's kinds (NULL,
// a blob, an integer beyond 32 bits) is logged with its key and reads as the default.
std::unique_ptr<PreferencesStore> OpenPreferencesFile(const std::filesystem::path& path);

// For tests that stop the process part way through moving a damaged store aside: called before
// each step of it with the step's number, counted from 0. Unset in the game.
void SetSetAsideStepHook(void (*hook)(int step));

// $XDG_DATA_HOME/herdlift/prefs.sqlite3, or ~/.local/share/herdlift/prefs.sqlite3.
std::filesystem::path DefaultPreferencesPath();

}  // namespace platform
