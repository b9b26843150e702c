// The GLSL sources of the render backend (without their #version line, which GlProgram adds).
#pragma once

namespace platform::shaders {

// Meshes: instanced, flat-shaded from the screen-space derivatives of the world position (so no
// normals are stored and every face reads as one facet), lit by one directional light plus
// ambient, textured, fogged into the sky toward the far distance.
extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;

// Sprites: instanced quads whose shape comes from a distance function (sharp at any size),
// for the canvas (images, text), the world's sprite renderers, fill rings and blob shadows.
extern const char* const SPRITE_VERTEX;
extern const char* const SPRITE_FRAGMENT;
// The sprite kind beyond SpriteShape's own: a fill area's ring.
inline constexpr int SPRITE_KIND_FILL_RING = 13;

// The sky: one triangle over the whole screen, a gradient from the horizon up.
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;

}  // namespace platform::shaders
