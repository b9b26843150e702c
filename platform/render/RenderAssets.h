// RenderAssets: the names that scene data may give to what the renderer draws: mesh shapes,
// material shaders, procedural sprites (for images and sprite renderers), fonts, text alignments
// and image fills. There are no image files: every sprite is drawn from a distance function, so
// it stays sharp at any size. Data with a name not listed here is reported when it is checked.
#pragma once

#include "platform/core/Fields.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The procedural shapes a mesh renderer draws, each centred on its object and fitting a box of
// the renderer's size (a plane lies flat in x-z; a cone stands on its base with the tip up).
enum class MeshShape : std::int32_t { Box, Sphere, Cylinder, Cone, Capsule, Plane };

template <>
inline constexpr auto EnumNames<MeshShape> = std::array{"Box", "Sphere", "Cylinder", "Cone", "Capsule", "Plane"};

enum class ShaderKind : std::int32_t {
    Lit,       // coloured (and textured), lit by the scene's light
    Unlit,     // its colour as it is: glows, beams, markers
    FillRing,  // a ring on the ground filled by the angle in its "_Arc1" float
};

// The material float a FillRing reads: degrees of the ring still empty, 360 (idle) down to 0 (full).
inline constexpr const char* FILL_RING_ARC_FLOAT = "_Arc1";

// Sprite shapes; the numbers are what the sprite shader switches on.
enum class SpriteShape : std::int32_t {
    Rectangle,         // the whole rectangle (no sprite, "Square")
    RoundedRectangle,  // corners rounded by a quarter of the shorter side
    Circle,            // the ellipse inside the rectangle
    Ring,              // the outline of that ellipse
    Triangle,          // pointing up
    Arrow,             // pointing up
    Star,
    Plus,
    Coin,        // a disc with a rim and a mark
    Hand,        // a pointing hand, finger up
    SoftCircle,  // a disc that fades out toward its edge (glows, shadows)
    Text,        // a rendered text; not a name data can use
    Shadow,      // a soft-edged patch with a solid middle (the shadows on the ground); not a data name
};

enum class TextAlignment : std::int32_t { Left, Center, Right };

template <>
inline constexpr auto EnumNames<TextAlignment> = std::array{"Left", "Center", "Right"};

// How much of an image is drawn; the numbers are what the sprite shader switches on.
enum class FillMethod : std::int32_t {
    None,        // the whole sprite
    Horizontal,  // fillOrigin 0: from the left edge, 1: from the right edge
    Vertical,    // fillOrigin 0: from the bottom edge, 1: from the top edge
    Radial360,   // fillOrigin 0: from the bottom, 1: the right, 2: the top, 3: the left
};

template <>
inline constexpr auto EnumNames<FillMethod> = std::array{"None", "Horizontal", "Vertical", "Radial360"};

inline constexpr std::array SHADER_NAMES{"Lit", "Unlit", "FillRing"};
inline constexpr std::array SPRITE_NAMES{"",      "Square", "RoundedRect", "Circle", "Ring", "Triangle",
                                         "Arrow", "Star",   "Plus",        "Coin",   "Hand", "SoftCircle"};
// The fonts, by file name without ".ttf": the rounded bold one the game ships in data/fonts (from
// Debian's fonts-comfortaa, under the SIL Open Font License beside it) and those of
// fonts-dejavu-core; an empty name is the default.
inline constexpr std::array FONT_NAMES{"",
                                       "Comfortaa-Bold",
                                       "DejaVuSans",
                                       "DejaVuSans-Bold",
                                       "DejaVuSansMono",
                                       "DejaVuSansMono-Bold",
                                       "DejaVuSerif",
                                       "DejaVuSerif-Bold"};
inline constexpr const char* DEFAULT_FONT = "Comfortaa-Bold";

std::optional<ShaderKind> FindShader(std::string_view name);
std::optional<SpriteShape> FindSprite(std::string_view name);
bool IsKnownFont(std::string_view name);
// The font file name (without ".ttf") a font setting stands for.
std::string_view FontFileName(std::string_view name);

// The reason of a data error about a name that is not among the known ones, listing them.
std::string UnknownNameMessage(std::string_view what, std::string_view name, std::span<const char* const> known);

}  // namespace platform
