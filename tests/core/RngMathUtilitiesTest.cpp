// Remapping ranges; expected values worked by hand.
#include "core/random/Math_Utilities.h"

#include <gtest/gtest.h>

namespace {

using D_Framework::Math_Utilities;

TEST(MathUtilitiesTest, RemapTakesAValueToTheSamePlaceInTheOtherRange) {
    struct Case {
        float value, aLow, aHigh, bLow, bHigh, expected;
    };
    const Case cases[] = {
        {5, 0, 10, 100, 200, 150},  {2.5f, 0, 10, -1, 1, -0.5f}, {7, 10, 0, 0, 1, 0.3f},  // a falling source range
        {1, 0, 4, 8, 0, 6},                                                               // a falling target range
        {-3, 0, 10, 100, 200, 100},  // below the source range: clamped to its start
        {42, 0, 10, 100, 200, 200},  // above: clamped to its end
        {7, 3, 3, -2, 9, -2},        // an empty source range gives bLow
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Math_Utilities::Remap(c.value, c.aLow, c.aHigh, c.bLow, c.bHigh), c.expected)
            << c.value << " in " << c.aLow << ".." << c.aHigh;
}

TEST(MathUtilitiesTest, IntOverloadsConvertAndTruncateTowardZero) {
    EXPECT_FLOAT_EQ(Math_Utilities::Remap(3, 0.0f, 4.0f, 0.0f, 1.0f), 0.75f);
    EXPECT_EQ(Math_Utilities::Remap(1, 0, 3, 0, 10), 3);    // 3.33
    EXPECT_EQ(Math_Utilities::Remap(1, 0, 3, 0, -10), -3);  // -3.33: toward zero, not down
    EXPECT_EQ(Math_Utilities::Remap(9, 0, 3, 0, 10), 10);
    EXPECT_EQ(Math_Utilities::Remap(2, 5, 5, 4, 8), 4);
}

}  // namespace
