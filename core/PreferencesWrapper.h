// PreferencesWrapper: the game's only road to the preferences store. It forwards every call
// unchanged and, when showPreferencesChange is set (a developer switch; no game code sets it),
// writes one information line per call to the log before calling the store.
#pragma once

#include "platform/io/PreferencesStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace D_Framework {

class PreferencesWrapper {
public:
    static inline bool showPreferencesChange = false;

    // While one lives, the writes made through the wrapper are saved together or not at all: the
    // changes of one purchase never reach the file one without the other.
    class Transaction {
    public:
        Transaction();

    private:
        platform::PreferencesTransaction transaction_;
    };

    static void SetInt(std::string_view key, std::int32_t i);
    static void SetFloat(std::string_view key, float f);
    static void SetString(std::string_view key, std::string_view s);
    static bool HasKey(std::string_view key);
    static std::int32_t GetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key);
    static float GetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key);
    static void DeleteKey(std::string_view key);
};

}  // namespace D_Framework
