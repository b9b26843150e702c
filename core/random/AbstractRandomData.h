// AbstractRandomData<T>: a value range set per component in scene data, drawn either from the
// object's own seeded D_Rng (a series that replays for the seed) or from the engine's global
// random source. The concrete kinds are RandomFloatData, RandomIntData and RandomVector3Data.
#pragma once

#include "core/random/D_Rng.h"

#include <cstdint>
#include <optional>

namespace D_Framework {

template <class T>
class AbstractRandomData {
public:
    AbstractRandomData() = default;
    AbstractRandomData(bool useSeedValue, std::int32_t seedValue, T minRange, T maxRange)
        : seed(seedValue), useSeed(useSeedValue), minValue(minRange), maxValue(maxRange) {}
    virtual ~AbstractRandomData() = default;

    template <class V>
    static void Fields(V& v, AbstractRandomData& c) {
        v("useSeed", c.useSeed);
        v("seed", c.seed);
        v("minValue", c.minValue);
        v("maxValue", c.maxValue);
    }

    // A value between minValue and maxValue, by the rule of the kind.
    virtual T GetRandomValue() = 0;
    // The same with the given bounds.
    virtual T GetRandomValue(T _minValue, T _maxValue) = 0;

    // Only a generator created after this uses the new seed; one already drawing from keeps its
    // seed and position.
    void SetSeed(std::int32_t value) { seed = value; }
    // Sets the seed and drops the own generator, so the next draw starts the new seed's series
    // from its beginning.
    void RestartWithSeed(std::int32_t value) {
        seed = value;
        rng.reset();
    }

    std::int32_t seed = 0;

protected:
    // The own generator, created from `seed` on first use.
    D_Rng& Rng() {
        if (!rng) rng.emplace(seed);
        return *rng;
    }

    bool useSeed = false;
    T minValue{};
    T maxValue{};
    std::optional<D_Rng> rng;
};

}  // namespace D_Framework
