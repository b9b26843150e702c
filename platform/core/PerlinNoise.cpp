#include "platform/core/PerlinNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

// Unit gradients in eight directions, 45 degrees apart.
constexpr float DIAGONAL = 0.70710678f;
constexpr float GRADIENTS[8][2] = {{1, 0},  {DIAGONAL, DIAGONAL},   {0, 1},  {-DIAGONAL, DIAGONAL},
                                   {-1, 0}, {-DIAGONAL, -DIAGONAL}, {0, -1}, {DIAGONAL, -DIAGONAL}};

// With unit gradients the noise stays within +-sqrt(2)/2 (reached at a cell centre when all four
// gradients point at it); this stretches that to +-0.5 around 0.5.
constexpr float TO_UNIT_RANGE = 0.70710678f;

// The gradient of a lattice point comes from a hash of its coordinates rather than a
// permutation table, so the pattern never repeats and needs no tables.
std::uint32_t HashCorner(std::uint32_t x, std::uint32_t y) {
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float CornerContribution(std::uint32_t cellX, std::uint32_t cellY, float dx, float dy) {
    const float* gradient = GRADIENTS[HashCorner(cellX, cellY) & 7u];
    return gradient[0] * dx + gradient[1] * dy;
}

// 6t^5 - 15t^4 + 10t^3: zero first and second derivatives at both ends, so cells join smoothly.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The lattice cell of a coordinate, wrapped into 32 bits (fmod is exact, so the wrap is too).
std::uint32_t Cell(float floored) {
    const double wrapped = std::fmod(static_cast<double>(floored), 4294967296.0);
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(wrapped));
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float floorX = std::floor(x);
    const float floorY = std::floor(y);
    const float fx = x - floorX;  // exact for floats
    const float fy = y - floorY;
    const std::uint32_t cx = Cell(floorX);
    const std::uint32_t cy = Cell(floorY);

    const float n00 = CornerContribution(cx, cy, fx, fy);
    const float n10 = CornerContribution(cx + 1u, cy, fx - 1.0f, fy);
    const float n01 = CornerContribution(cx, cy + 1u, fx, fy - 1.0f);
    const float n11 = CornerContribution(cx + 1u, cy + 1u, fx - 1.0f, fy - 1.0f);

    const float u = Fade(fx);
    const float v = Fade(fy);
    const float noise = Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
    return std::clamp(0.5f + noise * TO_UNIT_RANGE, 0.0f, 1.0f);
}

}  // namespace platform
