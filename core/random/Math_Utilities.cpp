/*
 * Linear remapping with both ends clamped; the integer overloads convert to float and share the
 * one float calculation.
 */
#include "core/random/Math_Utilities.h"

#include <algorithm>

namespace D_Framework {

float Math_Utilities::Remap(float value, float aLow, float aHigh, float bLow, float bHigh) {
    // The equality test keeps an empty source range from dividing by zero. A descending range
    // works too: 2 in 10..0 gives -8 / -10 = 0.8.
    const float t = aLow == aHigh ? 0.0f : std::clamp((value - aLow) / (aHigh - aLow), 0.0f, 1.0f);
    return (bHigh - bLow) * t + bLow;
}

float Math_Utilities::Remap(std::int32_t value, float aLow, float aHigh, float bLow, float bHigh) {
    // The cast selects the float overload; without it this call would recurse into itself.
    return Remap(static_cast<float>(value), aLow, aHigh, bLow, bHigh);
}

std::int32_t Math_Utilities::Remap(std::int32_t value, std::int32_t aLow, std::int32_t aHigh, std::int32_t bLow,
                                   std::int32_t bHigh) {
    return static_cast<std::int32_t>(Remap(static_cast<float>(value), static_cast<float>(aLow),
                                           static_cast<float>(aHigh), static_cast<float>(bLow),
                                           static_cast<float>(bHigh)));
}

}  // namespace D_Framework
