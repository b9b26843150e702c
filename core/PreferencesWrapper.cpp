/*
 * Passes typed reads and writes of key-value preferences straight to the store service of the
 * current scene. Each key call first hands its arguments to a trace helper, which logs them while
 * a class-wide switch is on, and then looks the store up afresh. No value is cached here, so the
 * store alone holds the state.
 */
#include "core/PreferencesWrapper.h"

#include "platform/core/ClassState.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/PreferencesStore.h"

namespace D_Framework {
namespace {

// The switch is class-level state: every new engine starts with it off.
const bool switchResets =
    (platform::ClassState::OnReset([] { PreferencesWrapper::showPreferencesChange = false; }), true);

// Dereferences the current scene unchecked, so a scene must exist before any call that reaches the
// store.
platform::PreferencesStore& Store() { return platform::Scene::Current()->Service<platform::PreferencesStore>(); }

template <class... Args>
void Trace(fmt::format_string<Args...> format, Args&&... args) {
    // With the switch on, SetInt("coins", 5) logs "PP.SetInt(coins,5)"; with it off, nothing is
    // formatted.
    if (PreferencesWrapper::showPreferencesChange) platform::Log::Info(format, std::forward<Args>(args)...);
}

}  // namespace

// Binds to the store found at construction, while later writes look theirs up again; both must
// resolve to the same store for the grouping to hold.
PreferencesWrapper::Transaction::Transaction() : transaction_(Store()) {}

void PreferencesWrapper::SetInt(std::string_view key, std::int32_t i) {
    Trace("PP.SetInt({0},{1})", key, i);
    Store().SetInt(key, i);
}

void PreferencesWrapper::SetFloat(std::string_view key, float f) {
    Trace("PP.SetFloat({0},{1})", key, f);
    Store().SetFloat(key, f);
}

void PreferencesWrapper::SetString(std::string_view key, std::string_view s) {
    Trace("PP.SetString({0},{1})", key, s);
    Store().SetString(key, s);
}

bool PreferencesWrapper::HasKey(std::string_view key) {
    Trace("PP.HasKey({0})", key);
    return Store().HasKey(key);
}

std::int32_t PreferencesWrapper::GetInt(std::string_view key, std::int32_t value) {
    // Logs the fallback passed in, not the value read.
    Trace("PP.GetInt({0},{1})", key, value);
    return Store().GetInt(key, value);
}

std::int32_t PreferencesWrapper::GetInt(std::string_view key) {
    Trace("PP.GetInt({0})", key);
    // A result of 0 can also be a stored 0; HasKey tells the two apart.
    return Store().GetInt(key, 0);
}

std::string PreferencesWrapper::GetString(std::string_view key, std::string_view value) {
    Trace("PP.GetString({0},{1})", key, value);
    return Store().GetString(key, value);
}

std::string PreferencesWrapper::GetString(std::string_view key) {
    Trace("PP.GetString({0})", key);
    return Store().GetString(key, "");
}

float PreferencesWrapper::GetFloat(std::string_view key, float value) {
    Trace("PP.GetFloat({0},{1})", key, value);
    return Store().GetFloat(key, value);
}

float PreferencesWrapper::GetFloat(std::string_view key) {
    Trace("PP.GetFloat({0})", key);
    return Store().GetFloat(key, 0.0f);
}

void PreferencesWrapper::DeleteKey(std::string_view key) {
    Trace("PP.DeleteKey({0})", key);
    Store().DeleteKey(key);
}

}  // namespace D_Framework
