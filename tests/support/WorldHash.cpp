/*
 * Folds scene objects and stored integers into one running 64-bit FNV-1a value. AddScene and
 * AddStoredInts split their input into texts, floats and flags, which all end up in AddBytes. Each
 * byte is mixed into the result so far, so two hashes are comparable only when both were fed the
 * same kinds of data in the same order.
 */
#include "support/WorldHash.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/io/PreferencesStore.h"

#include <bit>

namespace {
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;
}  // namespace

void WorldHash::AddScene(const platform::Scene& scene) {
    for (const auto& object : scene.Objects()) {
        AddText(object->Name());
        const bool active = object->ActiveSelf();
        AddBytes(&active, sizeof active);
        const platform::Transform& transform = object->GetTransform();
        AddText(transform.Parent() ? transform.Parent()->GetGameObject().Name() : std::string_view{});
        const platform::Vec3 position = transform.LocalPosition();
        const platform::Quat rotation = transform.LocalRotation();
        const platform::Vec3 scale = transform.LocalScale();
        AddFloats({position.x, position.y, position.z, rotation.w, rotation.x, rotation.y, rotation.z, scale.x, scale.y,
                   scale.z});
    }
}

void WorldHash::AddStoredInts(const platform::PreferencesStore& store, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        AddText(key);
        // Without this flag a key that holds 0 would hash the same as a missing one, which reads
        // as the default 0.
        const bool stored = store.HasKey(key);
        AddBytes(&stored, sizeof stored);
        const std::int32_t value = store.GetInt(key, 0);
        AddBytes(&value, sizeof value);
    }
}

void WorldHash::AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Unsigned overflow wraps modulo 2^64, as FNV-1a expects.
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * FNV_PRIME;
}

void WorldHash::AddText(std::string_view text) {
    const std::size_t size = text.size();
    AddBytes(&size, sizeof size);  // so that "ab" + "c" and "a" + "bc" differ
    AddBytes(text.data(), size);
}

void WorldHash::AddFloats(std::initializer_list<float> values) {
    for (const float value : values) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        AddBytes(&bits, sizeof bits);
    }
}
