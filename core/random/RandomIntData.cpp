/*
 * Draws an integer from the seeded own generator or the global source, as useSeed selects.
 */
#include "core/random/RandomIntData.h"

#include "platform/core/Random.h"

namespace D_Framework {

std::int32_t RandomIntData::GetRandomValue(std::int32_t _minValue, std::int32_t _maxValue) {
    return useSeed ? Rng().RollRandomIntInRange(_minValue, _maxValue) : platform::Random::Range(_minValue, _maxValue);
}

}  // namespace D_Framework
