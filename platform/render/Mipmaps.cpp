/*
 * Builds the chain of smaller images below a texture by halving the last one until both sides are
 * one texel. Each level is made from the level directly above it, not from the full image, so
 * rounding carries down the chain.
 */
#include "platform/render/Mipmaps.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform {
namespace {

// The sum is taken as int, so 255 + 255 + 1 does not overflow a byte.
std::uint8_t Average(int a, int b) { return static_cast<std::uint8_t>((a + b + 1) / 2); }

TextureImage Halve(const TextureImage& above) {
    TextureImage level{std::max(above.width / 2, 1), std::max(above.height / 2, 1), {}};
    level.rgba.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4);
    const auto at = [&above](int x, int y, int channel) {
        return above
            .rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(above.width) + static_cast<std::size_t>(x)) *
                      4 +
                  static_cast<std::size_t>(channel)];
    };
    for (int y = 0; y < level.height; ++y) {
        // The clamp serves a side that is already one texel: halving 4x1 gives y0 = y1 = 0, so the
        // single row is averaged with itself.
        const int y0 = std::min(2 * y, above.height - 1);
        const int y1 = std::min(2 * y + 1, above.height - 1);
        for (int x = 0; x < level.width; ++x) {
            const int x0 = std::min(2 * x, above.width - 1);
            const int x1 = std::min(2 * x + 1, above.width - 1);
            for (int channel = 0; channel < 4; ++channel) {
                // The order of averaging shows in the result: 0 and 1 over 0 and 0 give 1 and 0,
                // then 1, where a single mean of 0.25 would round to 0.
                const std::uint8_t first = Average(at(x0, y0, channel), at(x1, y0, channel));
                const std::uint8_t second = Average(at(x0, y1, channel), at(x1, y1, channel));
                level.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(level.width) +
                            static_cast<std::size_t>(x)) *
                               4 +
                           static_cast<std::size_t>(channel)] = Average(first, second);
            }
        }
    }
    return level;
}

}  // namespace

std::vector<TextureImage> BuildMipmaps(const TextureImage& image) {
    std::vector<TextureImage> levels;
    for (;;) {
        const TextureImage& above = levels.empty() ? image : levels.back();
        if (above.width <= 1 && above.height <= 1) return levels;
        TextureImage next = Halve(above);
        // `above` may refer into `levels`, and this push can move the storage, so the next level
        // is complete before it.
        levels.push_back(std::move(next));
    }
}

}  // namespace platform
