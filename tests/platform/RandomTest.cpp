// The global random source: deterministic per seed, ranges as documented, and back to the
// default seed with every new engine.
#include "platform/core/Random.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

namespace Random = platform::Random;

// Checks the shared random generator by seeding it, drawing from it and comparing or counting the
// results. Series gathers consecutive draws, so one comparison covers a whole stretch of the
// sequence. The generator's state is global, so each test seeds it before its first draw and
// doesn't depend on the tests run earlier.
std::vector<float> Series(int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::Value());
    return values;
}

TEST(RandomTest, SeedReplaysTheSeriesAndOtherSeedsDiffer) {
    Random::Seed(12);
    const auto first = Series(16);
    Random::Seed(13);
    const auto other = Series(16);
    Random::Seed(12);
    EXPECT_EQ(Series(16), first);
    EXPECT_NE(other, first);
}

TEST(RandomTest, FloatRangeStaysWithinItsBoundsInEitherOrder) {
    Random::Seed(3);
    double sum = 0;
    constexpr int DRAWS = 20000;
    for (int i = 0; i < DRAWS; ++i) {
        const float forward = Random::Range(-2.0f, 6.0f);
        const float backward = Random::Range(6.0f, -2.0f);
        ASSERT_TRUE(forward >= -2.0f && forward <= 6.0f) << forward;
        ASSERT_TRUE(backward >= -2.0f && backward <= 6.0f) << backward;
        sum += forward;
    }
    // Even draws over -2 to 6 average 2. Their mean strays by about 0.016 over 20000 draws, so 0.1
    // leaves ample room.
    EXPECT_NEAR(sum / DRAWS, 2.0, 0.1);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, IntRangeCoversEveryValueEvenlyAndLeavesOutMax) {
    Random::Seed(4);
    constexpr int DRAWS = 70000;
    std::array<int, 7> counts{};
    for (int i = 0; i < DRAWS; ++i) {
        const std::int32_t value = Random::Range(-3, 4);
        ASSERT_TRUE(value >= -3 && value < 4) << value;
        // Maps -3..3 to slots 0..6; the assertion above keeps the index inside the array.
        counts[static_cast<std::size_t>(value + 3)]++;
    }
    for (int count : counts) EXPECT_NEAR(count / double(DRAWS), 1.0 / 7, 0.01);

    struct Case {
        std::int32_t min, max, expected;
    };
    // Equal or reversed bounds give min, so 9, 2 yields 9, while the float overload draws between
    // reversed bounds.
    for (const Case& c : {Case{5, 5, 5}, Case{5, 6, 5}, Case{9, 2, 9}})
        EXPECT_EQ(Random::Range(c.min, c.max), c.expected);

    // The widest range spans 2^32 - 1 values; its span must not overflow.
    constexpr auto LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr auto HIGHEST = std::numeric_limits<std::int32_t>::max();
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 64; ++i) {
        const std::int32_t value = Random::Range(LOWEST, HIGHEST);
        ASSERT_NE(value, HIGHEST);
        sawNegative |= value < 0;
        sawPositive |= value > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, EveryNewEngineStartsFromTheDefaultSeed) {
    Random::Seed(Random::DEFAULT_SEED);
    const auto expected = Series(8);

    Random::Seed(999);
    {
        platform::Engine engine;
        EXPECT_EQ(Series(8), expected);
        // Moves the state off the default again, so the second engine has something to reset.
        Random::Seed(1);
    }
    platform::Engine next;
    EXPECT_EQ(Series(8), expected);
}

}  // namespace
