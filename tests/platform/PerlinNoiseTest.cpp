// Perlin noise: pinned at lattice points, smooth across cell borders, spread over 0..1.
#include "platform/core/PerlinNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using platform::PerlinNoise;

TEST(PerlinNoiseTest, LatticePointsAreOneHalf) {
    for (int x = -300; x <= 300; x += 7)
        for (int y = -300; y <= 300; y += 11) ASSERT_EQ(PerlinNoise(float(x), float(y)), 0.5f) << x << "," << y;
    EXPECT_EQ(PerlinNoise(3.0e9f, -7.0e12f), 0.5f);  // far out, where every float is a whole number
    EXPECT_EQ(PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 1.5f), 0.5f);
    EXPECT_EQ(PerlinNoise(std::numeric_limits<float>::infinity(), 1.5f), 0.5f);
}

TEST(PerlinNoiseTest, IsDeterministicAndVariesAcrossThePlane) {
    double sum = 0, sumSquares = 0;
    float lowest = 1, highest = 0;
    int samples = 0;
    for (float x = -20.13f; x < 20; x += 0.37f) {
        for (float y = -20.71f; y < 20; y += 0.41f) {
            const float value = PerlinNoise(x, y);
            ASSERT_EQ(value, PerlinNoise(x, y));
            ASSERT_TRUE(value >= 0.0f && value <= 1.0f) << value;
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            sum += value;
            sumSquares += double(value) * value;
            ++samples;
        }
    }
    const double mean = sum / samples;
    EXPECT_NEAR(mean, 0.5, 0.03);
    EXPECT_GT(std::sqrt(sumSquares / samples - mean * mean), 0.05);
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
    // Neighbouring cells must not share one pattern.
    EXPECT_NE(PerlinNoise(0.3f, 0.6f), PerlinNoise(1.3f, 0.6f));
    EXPECT_NE(PerlinNoise(0.3f, 0.6f), PerlinNoise(0.3f, 1.6f));
}

TEST(PerlinNoiseTest, IsSmoothEverywhereIncludingCellBorders) {
    // A bounded slope, checked by small steps inside cells and by steps straddling the borders
    // (where a mistake in the corner gradients shows as a jump).
    constexpr float STEP = 1.0f / 512;
    constexpr float MAX_SLOPE = 3.0f;
    for (float x = -4.0f; x < 4.0f; x += 0.0625f) {
        for (float y = -4.0f; y < 4.0f; y += 0.1875f) {
            const float here = PerlinNoise(x, y);
            ASSERT_LE(std::abs(PerlinNoise(x + STEP, y) - here), MAX_SLOPE * STEP) << x << "," << y;
            ASSERT_LE(std::abs(PerlinNoise(x, y + STEP) - here), MAX_SLOPE * STEP) << x << "," << y;
        }
    }
    for (int border = -3; border <= 3; ++border) {
        for (float along = -2.9f; along < 3; along += 0.23f) {
            const float b = float(border);
            EXPECT_NEAR(PerlinNoise(b - STEP, along), PerlinNoise(b + STEP, along), 2 * MAX_SLOPE * STEP);
            EXPECT_NEAR(PerlinNoise(along, b - STEP), PerlinNoise(along, b + STEP), 2 * MAX_SLOPE * STEP);
        }
    }
}

TEST(PerlinNoiseTest, SlopeDoesNotJumpAtCellBorders) {
    // Second differences across a border stay of the order of STEP^2; a slope that jumps there
    // (cells blended without the fade curve) makes them of the order of STEP.
    constexpr float STEP = 1.0f / 256;
    constexpr float MAX_CURVATURE = 40.0f;
    for (int border = -3; border <= 3; ++border) {
        for (float along = -2.9f; along < 3; along += 0.23f) {
            const float b = float(border);
            const float acrossX =
                PerlinNoise(b - STEP, along) - 2 * PerlinNoise(b, along) + PerlinNoise(b + STEP, along);
            const float acrossY =
                PerlinNoise(along, b - STEP) - 2 * PerlinNoise(along, b) + PerlinNoise(along, b + STEP);
            EXPECT_LE(std::abs(acrossX), MAX_CURVATURE * STEP * STEP) << b << "," << along;
            EXPECT_LE(std::abs(acrossY), MAX_CURVATURE * STEP * STEP) << along << "," << b;
        }
    }
}

}  // namespace
