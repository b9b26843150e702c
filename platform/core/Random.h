// Random: the engine's global random source, for code that wants "a random value" without a
// series of its own (settings objects with no seed of their own, effects). Deterministic for a
// seed. Every new Engine puts it back to DEFAULT_SEED, so headless runs and tests replay exactly;
// the front end may seed it once more (--seed) before the scene loads.
#pragma once

#include <cstdint>

namespace platform::Random {

inline constexpr std::uint32_t DEFAULT_SEED = 0x48657264u;

// Restarts the series from the seed.
void Seed(std::uint32_t seed);
// A float in 0..1, both ends included.
float Value();
// A float between min and max, both ends included; the bounds may come in either order.
float Range(float minInclusive, float maxInclusive);
// An int in [min, max), max excluded; min itself when max <= min.
std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);

}  // namespace platform::Random
