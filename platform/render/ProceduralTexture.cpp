/*
 * Turns a texture name into a square grey RGBA image computed on the CPU. PatternOf picks a
 * brightness function for the name, and BuildTexture samples it once per texel and writes the
 * result to all three colour channels. TextureIndex and IsKnownTexture consult TEXTURE_NAMES
 * instead, so a new pattern needs both a branch in PatternOf and an entry in that list.
 */
#include "platform/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace platform {
namespace {

// A value-noise hash: the same pattern on every machine.
float Hash(int x, int y) {
    // Unsigned arithmetic wraps on overflow by definition, which keeps the result identical
    // everywhere. The low 16 bits become a value from 0 to 1 inclusive.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Brightness of the pattern at u, v in 0..1.
using Pattern = std::function<float(float u, float v)>;

Pattern PatternOf(std::string_view name) {
    constexpr float PI = std::numbers::pi_v<float>;
    if (name == "Checker")
        return [](float u, float v) { return (static_cast<int>(u * 2) + static_cast<int>(v * 2)) % 2 ? 1.0f : 0.82f; };
    if (name == "Stripes") return [](float, float v) { return static_cast<int>(v * 4) % 2 ? 1.0f : 0.8f; };
    if (name == "Grass")
        return [](float u, float v) {
            const int x = static_cast<int>(u * PROCEDURAL_TEXTURE_SIZE);
            const int y = static_cast<int>(v * PROCEDURAL_TEXTURE_SIZE);
            // Integer division gives each 4x4 block of texels one shade, between 0.9 and 1.
            return 0.9f + 0.1f * Hash(x / 4, y / 4);
        };
    if (name == "Dots")
        return [](float u, float v) {
            const float du = std::fmod(u * 4, 1.0f) - 0.5f;
            const float dv = std::fmod(v * 4, 1.0f) - 0.5f;
            return du * du + dv * dv < 0.06f ? 0.78f : 1.0f;
        };
    if (name == "Chevrons")
        return [](float u, float v) {
            // The offset is 0.5 at both u = 0 and u = 1, so the bands meet when the texture
            // repeats sideways.
            const float band = std::fmod(v * 2 + std::abs(u - 0.5f), 1.0f);
            return band < 0.5f ? 1.0f : 0.6f;
        };
    if (name == "Planks")
        return [](float u, float v) {
            const int plank = static_cast<int>(v * 4);
            // Three whole sine waves fit across u, so the grain tiles; the hash shifts each
            // plank's phase.
            const float grain = 0.92f + 0.06f * std::sin((u + Hash(plank, 0)) * PI * 6);
            // A plank is 16 texel rows high; only its first centre (0.5 / 16 = 0.031) falls below
            // 0.08, giving a one-row seam.
            return std::fmod(v * 4, 1.0f) < 0.08f ? 0.7f : grain;
        };
    if (name == "Mown")
        // A lawn mown in two directions: broad light and dark bands with the grass's grain.
        return [](float u, float v) {
            const int x = static_cast<int>(u * PROCEDURAL_TEXTURE_SIZE);
            const int y = static_cast<int>(v * PROCEDURAL_TEXTURE_SIZE);
            return (static_cast<int>(v * 2) % 2 ? 1.0f : 0.9f) * (0.96f + 0.04f * Hash(x, y / 2));
        };
    // An empty function, which BuildTexture tests for before calling.
    return {};
}

}  // namespace

std::size_t TextureIndex(std::string_view name) {
    const auto found = std::find(TEXTURE_NAMES.begin(), TEXTURE_NAMES.end(), name);
    return found == TEXTURE_NAMES.end() ? 0 : static_cast<std::size_t>(found - TEXTURE_NAMES.begin());
}

// Index 0 also means not found, so the empty name is accepted separately.
bool IsKnownTexture(std::string_view name) { return name.empty() || TextureIndex(name) != 0; }

std::optional<TextureImage> BuildTexture(std::string_view name) {
    const Pattern pattern = PatternOf(name);
    if (!pattern) return std::nullopt;
    TextureImage image{PROCEDURAL_TEXTURE_SIZE, PROCEDURAL_TEXTURE_SIZE, {}};
    image.rgba.reserve(static_cast<std::size_t>(image.width * image.height * 4));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Sampling at texel centres keeps u and v strictly between 0 and 1.
            const float value = pattern((static_cast<float>(x) + 0.5f) / static_cast<float>(image.width),
                                        (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height));
            const auto byte = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f);
            image.rgba.insert(image.rgba.end(), {byte, byte, byte, 255});
        }
    }
    return image;
}

}  // namespace platform
