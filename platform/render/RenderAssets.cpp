/*
 * Translates names from scene data into the renderer's enums and font files by their position in
 * the name tables. The tables must therefore keep the order of the enums they stand for.
 */
#include "platform/render/RenderAssets.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

template <std::size_t N>
std::optional<std::size_t> IndexOf(const std::array<const char*, N>& names, std::string_view name) {
    // `name` is a string_view, so this compares characters, not pointers.
    const auto found = std::find_if(names.begin(), names.end(), [name](const char* known) { return name == known; });
    if (found == names.end()) return std::nullopt;
    return static_cast<std::size_t>(found - names.begin());
}

}  // namespace

std::optional<ShaderKind> FindShader(std::string_view name) {
    const auto index = IndexOf(SHADER_NAMES, name);
    if (!index) return std::nullopt;
    return static_cast<ShaderKind>(*index);
}

std::optional<SpriteShape> FindSprite(std::string_view name) {
    // The table is one place ahead of the enum: "Circle" is found at 3 and becomes 2. The last
    // name gives SoftCircle, so Text cannot be reached.
    const auto index = IndexOf(SPRITE_NAMES, name);
    if (!index) return std::nullopt;
    // "" and "Square" both name the plain rectangle.
    return static_cast<SpriteShape>(*index == 0 ? 0 : *index - 1);
}

bool IsKnownFont(std::string_view name) { return IndexOf(FONT_NAMES, name).has_value(); }

// An unknown name comes back unchanged.
std::string_view FontFileName(std::string_view name) { return name.empty() ? DEFAULT_FONT : name; }

std::string UnknownNameMessage(std::string_view what, std::string_view name, std::span<const char* const> known) {
    std::vector<std::string> quoted;
    // The empty entry is left out of the list.
    for (const char* entry : known)
        if (*entry) quoted.push_back(fmt::format("'{0}'", entry));
    return fmt::format("unknown {0} '{1}'; known: {2}", what, name, fmt::join(quoted, ", "));
}

}  // namespace platform
