// PerlinNoise: smooth two-dimensional gradient noise for organic motion (camera shake, wobble).
// A pure function: the same point always gives the same value, with no state and no seed.
#pragma once

namespace platform {

// Perlin gradient noise at (x, y), in 0..1. Exactly 0.5 at every integer lattice point; smooth
// everywhere (continuous with continuous first and second derivatives). Non-finite input gives 0.5.
float PerlinNoise(float x, float y);

}  // namespace platform
