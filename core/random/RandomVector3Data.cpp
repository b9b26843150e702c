/*
 * Builds a random vector with one independent draw per component, choosing between own generator
 * and global source by useSeed as the scalar settings do.
 */
#include "core/random/RandomVector3Data.h"

#include "platform/core/Random.h"

namespace D_Framework {

platform::Vec3 RandomVector3Data::GetRandomValue(platform::Vec3 _minValue, platform::Vec3 _maxValue) {
    platform::Vec3 value;
    for (int i = 0; i < 3; ++i) {
        value[i] = useSeed ? Rng().RollRandomFloatInRange(_minValue[i], _maxValue[i])
                           : platform::Random::Range(_minValue[i], _maxValue[i]);
    }
    return value;
}

}  // namespace D_Framework
