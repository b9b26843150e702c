/*
 * Draws a float from the setting's own generator when useSeed is set, otherwise from the global
 * source.
 */
#include "core/random/RandomFloatData.h"

#include "platform/core/Random.h"

namespace D_Framework {

float RandomFloatData::GetRandomValue(float _minValue, float _maxValue) {
    return useSeed ? Rng().RollRandomFloatInRange(_minValue, _maxValue) : platform::Random::Range(_minValue, _maxValue);
}

}  // namespace D_Framework
