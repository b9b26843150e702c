// WorldHash: a fingerprint of the state a deterministic run must reproduce exactly, for tests
// that play the same game twice and compare. It reads every object of a scene (in the scene's
// order: its name, whether it is active itself, its parent's name and its local position,
// rotation and scale, bit for bit) and, where asked, integers of the preferences store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace platform {
class PreferencesStore;
class Scene;
}  // namespace platform

class WorldHash {
public:
    void AddScene(const platform::Scene& scene);
    // The integer under each key, or that there is none.
    void AddStoredInts(const platform::PreferencesStore& store, std::initializer_list<std::string_view> keys);

    std::uint64_t Value() const { return value_; }

private:
    void AddBytes(const void* data, std::size_t size);
    void AddText(std::string_view text);
    void AddFloats(std::initializer_list<float> values);

    std::uint64_t value_ = 14695981039346656037ull;  // FNV-1a's offset basis
};
