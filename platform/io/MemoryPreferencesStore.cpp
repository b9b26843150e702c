#include "platform/core/Log.h"
#include "platform/io/PreferencesStore.h"

#include <functional>
#include <map>
#include <set>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {
namespace {

// Preferences in a map. The variant keeps the kind with the value, so a read of another kind
// finds no value of its own and answers with the caller's default.
class MemoryPreferencesStore final : public PreferencesStore {
public:
    void SetInt(std::string_view key, std::int32_t value) override { Set(key, value); }
    void SetFloat(std::string_view key, float value) override { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) override { Set(key, std::string(value)); }

    bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }

    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
        const auto* value = Find<std::int32_t>(key);
        return value ? *value : fallback;
    }
    float GetFloat(std::string_view key, float fallback) const override {
        const auto* value = Find<float>(key);
        return value ? *value : fallback;
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        const auto* value = Find<std::string>(key);
        return value ? *value : std::string(fallback);
    }

    void DeleteKey(std::string_view key) override {
        if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
        Forget(key);
    }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    template <class T>
    static constexpr const char* KindName() {
        if constexpr (std::is_same_v<T, std::int32_t>) {
            return "an integer";
        } else if constexpr (std::is_same_v<T, float>) {
            return "a float";
        } else {
            return "text";
        }
    }

    void Set(std::string_view key, Value value) {
        if (auto found = values_.find(key); found != values_.end()) {
            found->second = std::move(value);
        } else {
            values_.emplace(std::string(key), std::move(value));
        }
        Forget(key);
    }

    template <class T>
    const T* Find(std::string_view key) const {
        auto found = values_.find(key);
        if (found == values_.end()) return nullptr;
        const T* value = std::get_if<T>(&found->second);
        if (!value) {
            const char* held =
                std::visit([](const auto& v) { return KindName<std::decay_t<decltype(v)>>(); }, found->second);
            ReportWrongKind(key, held, KindName<T>());
        }
        return value;
    }

    // A value of another kind means a hand-edited or older store, or a mix-up in the code; either
    // way it is worth one line, not one per read.
    void ReportWrongKind(std::string_view key, const char* held, const char* wanted) const {
        if (reported_.find(key) != reported_.end()) return;
        reported_.emplace(key);
        Log::Error("Preferences key \"{0}\" holds {1}, not {2}; it reads as the default", key, held, wanted);
    }
    void Forget(std::string_view key) {
        if (auto found = reported_.find(key); found != reported_.end()) reported_.erase(found);
    }

    // std::less<> lets a string_view look up a std::string key without a copy.
    std::map<std::string, Value, std::less<>> values_;
    mutable std::set<std::string, std::less<>> reported_;  // keys read as another kind since written
};

}  // namespace

std::unique_ptr<PreferencesStore> CreateMemoryPreferencesStore() { return std::make_unique<MemoryPreferencesStore>(); }

}  // namespace platform
