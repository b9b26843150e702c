#include "core/random/D_Rng.h"

#include "platform/core/Math.h"

namespace D_Framework {

float D_Rng::RollRandomFloatInRange(float minValueInclusive, float maxValueInclusive) {
    const float u = RollRandomFloatZeroToOne();
    return minValueInclusive + (maxValueInclusive - minValueInclusive) * u;
}

std::int32_t D_Rng::RollRandomIntInRange(std::int32_t minValueInclusive, std::int32_t maxValueInclusive) {
    const float value =
        RollRandomFloatInRange(static_cast<float>(minValueInclusive), static_cast<float>(maxValueInclusive));
    // Bounds near the ends of the int range convert to +-2^31, which an int cannot hold: such a
    // result saturates instead of overflowing.
    return platform::TruncateSaturating(value);
}

bool D_Rng::RollRandomChance(float probabilityOfReturningTrue) {
    return probabilityOfReturningTrue * 2147483648.0f > static_cast<float>(GetRandomInt());
}

void D_Rng::RollRandomDirection2D(float& x, float& y) {
    x = RollRandomFloatZeroToOne();
    y = RollRandomFloatZeroToOne();
}

platform::Vec3 D_Rng::RollRandomUnitVector() {
    // Separate statements: the three draws must happen in x, y, z order.
    const float x = RollRandomFloatMinusOneToOne();
    const float y = RollRandomFloatMinusOneToOne();
    const float z = RollRandomFloatMinusOneToOne();
    return {x, y, z};
}

}  // namespace D_Framework
