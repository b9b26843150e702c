// Math_Utilities: remapping a value from one range onto another, as random draws and shake
// strengths are scaled onto the ranges designers set.
#pragma once

#include <cstdint>

namespace D_Framework {

class Math_Utilities {
public:
    Math_Utilities() = delete;

    // Where value sits in aLow..aHigh (clamped to it; the start when the range is empty), taken
    // to the same place in bLow..bHigh.
    static float Remap(float value, float aLow, float aHigh, float bLow, float bHigh);
    static float Remap(std::int32_t value, float aLow, float aHigh, float bLow, float bHigh);
    // Computed in floats, truncated toward zero.
    static std::int32_t Remap(std::int32_t value, std::int32_t aLow, std::int32_t aHigh, std::int32_t bLow,
                              std::int32_t bHigh);
};

}  // namespace D_Framework
