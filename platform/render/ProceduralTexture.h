// ProceduralTexture: the textures a material may name, made from code: light patterns around
// white, so that they keep the material's colour and only add a pattern to it. They repeat
// seamlessly, for tiling (mainTextureScale) and scrolling (mainTextureOffset).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::array TEXTURE_NAMES{"", "Checker", "Stripes", "Grass", "Dots", "Chevrons", "Planks", "Mown"};

struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the bottom (v = 0) up, four bytes a pixel
};

inline constexpr int PROCEDURAL_TEXTURE_SIZE = 64;

bool IsKnownTexture(std::string_view name);
// The name's place in TEXTURE_NAMES; 0 (no texture) for a name not there, which the data check
// reports.
std::size_t TextureIndex(std::string_view name);
// The texture of that name; none for an empty or unknown name.
std::optional<TextureImage> BuildTexture(std::string_view name);

}  // namespace platform
