#include "platform/core/Random.h"

#include "platform/core/ClassState.h"

#include <algorithm>

namespace platform::Random {
namespace {

// SplitMix64: one 64-bit word of state, good statistical quality, trivially seedable.
std::uint64_t state = DEFAULT_SEED;

std::uint32_t Next32() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

// Uniform in [0, bound) without modulo bias (Lemire's multiply-and-reject); bound > 0.
std::uint32_t Below(std::uint32_t bound) {
    std::uint64_t product = std::uint64_t{Next32()} * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = std::uint64_t{Next32()} * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

// 2^24 + 1 evenly spaced steps k / 2^24: a float holds each of them exactly, 0 and 1 included.
constexpr std::uint32_t UNIT_STEPS = 1u << 24;

[[maybe_unused]] const bool resetWithEngine = (ClassState::OnReset([] { Seed(DEFAULT_SEED); }), true);

}  // namespace

void Seed(std::uint32_t seed) { state = seed; }

float Value() { return static_cast<float>(Below(UNIT_STEPS + 1)) / static_cast<float>(UNIT_STEPS); }

float Range(float minInclusive, float maxInclusive) {
    const float u = Value();
    if (u == 1.0f) return maxInclusive;  // min + (max - min) may round away from max
    const float value = minInclusive + (maxInclusive - minInclusive) * u;
    return std::clamp(value, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(minInclusive) + Below(span));
}

}  // namespace platform::Random
