#include "platform/io/PreferencesStore.h"

#include <functional>
#include <map>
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
    void SetString(std::string_view key, std::string_view value) override {
        Set(key, std::string(value));
    }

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
    }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void Set(std::string_view key, Value value) {
        if (auto found = values_.find(key); found != values_.end()) {
            found->second = std::move(value);
        } else {
            values_.emplace(std::string(key), std::move(value));
        }
    }

    template <class T>
    const T* Find(std::string_view key) const {
        auto found = values_.find(key);
        return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
    }

    // std::less<> lets a string_view look up a std::string key without a copy.
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace

std::unique_ptr<PreferencesStore> CreateMemoryPreferencesStore() {
    return std::make_unique<MemoryPreferencesStore>();
}

}  // namespace platform
