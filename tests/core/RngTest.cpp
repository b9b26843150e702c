// D_Rng against values worked out independently of this code: a few lines of Python that redo
// the hash with unbounded integers masked to 32 bits (>> on Python ints is arithmetic) and round
// to 32-bit floats through struct.pack('f'). For example seed 0, position 0:
//   n = 0 -> 0 XOR 0 = 0 -> + 0x068E31DA -> XOR (n << 8) = 0x88BFEBDA -> x 0x01B56C4E = 0x3D1BD46C
//   -> XOR (n >> 8 = 0x003D1BD4) = 0x3D26CFB8 = 1025953720.
#include "core/random/D_Rng.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>

namespace {

using D_Framework::D_Rng;

constexpr std::int32_t INT_MIN32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t INT_MAX32 = std::numeric_limits<std::int32_t>::max();

TEST(RngNoiseTest, MatchesIndependentlyComputedValues) {
    struct Case {
        std::int32_t seed, position, noise;
    };
    const Case cases[] = {
        {0, 0, 1025953720},
        {0, 1, 86012253},
        {0, 2, 870562395},
        {1337, 0, 1020770280},
        {1337, 1, 1433114780},
        {-1, 0, 1025953720},  // n XOR (n >> 8) maps n and ~n alike, so seeds 0 and -1 share position 0
        {-1, -1, 86012253},
        {INT_MIN32, INT_MAX32, 35776910},  // the first product and sum wrap
        {42, INT_MIN32, 1152570141},
        {123456789, 1000, 1266592810},
    };
    for (const Case& c : cases) {
        D_Rng rng{c.seed};
        EXPECT_EQ(rng.Get1dNoiseInt(c.position), c.noise) << c.seed << " @ " << c.position;
        EXPECT_EQ(D_Rng::Noise(c.position, c.seed), c.noise);
    }
}

TEST(RngNoiseTest, LatticeNoiseFoldsCoordinatesWithWrappingPrimes) {
    const D_Rng rng{1337};
    EXPECT_EQ(rng.Get2dNoiseInt(12345, -6789), 1325384682);
    EXPECT_EQ(rng.Get2dNoiseInt(INT_MIN32, INT_MAX32), 1060024088);
    EXPECT_EQ(rng.Get3dNoiseInt(7, 11, -13), 1809275485);
    EXPECT_EQ(rng.Get3dNoiseInt(INT_MAX32, INT_MAX32, INT_MAX32), 1327701354);
    for (std::int32_t x : {-5, 0, 3, 99999}) {
        EXPECT_EQ(rng.Get2dNoiseInt(x, 0), rng.Get1dNoiseInt(x));
        EXPECT_EQ(rng.Get3dNoiseInt(x, 17, 0), rng.Get2dNoiseInt(x, 17));
    }
    EXPECT_EQ(rng.Get2dNoiseZeroToOne(12345, -6789), D_Rng::NoiseToZeroToOne(1325384682));
    EXPECT_EQ(rng.Get3dNoiseMinusOneToOne(7, 11, -13), D_Rng::NoiseToMinusOneToOne(1809275485));
}

TEST(RngNoiseTest, NoiseIsTheDrawAtThatPositionAndDoesNotMoveThePosition) {
    D_Rng rng{1337};
    rng.SetPosition(40);
    const std::int32_t noise = rng.Get1dNoiseInt(2);
    rng.Get2dNoiseInt(2, 3);
    rng.Get3dNoiseZeroToOne(2, 3, 4);
    EXPECT_EQ(rng.GetPosition(), 40);
    rng.SetPosition(2);
    EXPECT_EQ(rng.GetRandomInt(), noise);
}

TEST(RngMappingTest, NoiseMapsToUnitRangesAtTheEdges) {
    struct Case {
        std::int32_t noise;
        float zeroToOne, minusOneToOne;
    };
    const Case cases[] = {
        {INT_MIN32, 0.0f, -1.0f},
        {-1, 0.0f, -1.0f},
        {0, 0.0f, -1.0f},
        {1073741824, 0.5f, 0.0f},
        {2147483583, 0.99999994f, 0.99999988f},  // the largest value below the round-up
        {2147483584, 1.0f, 1.0f},                // halfway between floats 2^31 - 128 and 2^31: ties to even, up
        {INT_MAX32, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(D_Rng::NoiseToZeroToOne(c.noise), c.zeroToOne) << c.noise;
        EXPECT_EQ(D_Rng::NoiseToMinusOneToOne(c.noise), c.minusOneToOne) << c.noise;
    }
}

TEST(RngDrawTest, DrawsMatchIndependentlyComputedValues) {
    struct Case {
        std::int32_t noise;
        float zeroToOne, minusOneToOne, rangeMinus5To10;
        std::int32_t intMinus3To7, int10ToMinus10;
        bool chanceHalf;
    };
    // Seed 1337, positions 0..4. 10..-10 checks the reversed order and truncation toward zero
    // (-3.35 gives -3, not -4).
    const std::array<Case, 5> cases = {{
        {1020770280, 0.47533321380615234f, -0.04933357238769531f, 2.129998207092285f, 1, 0, true},
        {1433114780, 0.6673460602760315f, 0.334692120552063f, 5.010190963745117f, 3, -3, false},
        {667073845, 0.3106304705142975f, -0.37873905897140503f, -0.3405427932739258f, 0, 3, true},
        {1813975017, 0.8446979522705078f, 0.6893959045410156f, 7.670469284057617f, 5, -6, false},
        {607923698, 0.28308653831481934f, -0.43382692337036133f, -0.7537021636962891f, 0, 4, true},
    }};
    using Draw = std::function<void(D_Rng&, const Case&)>;
    const std::pair<const char*, Draw> draws[] = {
        {"GetRandomInt", [](D_Rng& r, const Case& c) { EXPECT_EQ(r.GetRandomInt(), c.noise); }},
        {"ZeroToOne", [](D_Rng& r, const Case& c) { EXPECT_EQ(r.RollRandomFloatZeroToOne(), c.zeroToOne); }},
        {"MinusOneToOne",
         [](D_Rng& r, const Case& c) { EXPECT_EQ(r.RollRandomFloatMinusOneToOne(), c.minusOneToOne); }},
        {"FloatInRange",
         [](D_Rng& r, const Case& c) { EXPECT_EQ(r.RollRandomFloatInRange(-5, 10), c.rangeMinus5To10); }},
        {"IntInRange", [](D_Rng& r, const Case& c) { EXPECT_EQ(r.RollRandomIntInRange(-3, 7), c.intMinus3To7); }},
        {"IntInReversedRange",
         [](D_Rng& r, const Case& c) { EXPECT_EQ(r.RollRandomIntInRange(10, -10), c.int10ToMinus10); }},
        {"Chance", [](D_Rng& r, const Case& c) { EXPECT_EQ(r.RollRandomChance(0.5f), c.chanceHalf); }},
    };
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        D_Rng rng{1337};
        for (const Case& c : cases) draw(rng, c);
        EXPECT_EQ(rng.GetPosition(), 5);
    }
}

TEST(RngDrawTest, VectorDrawsTakeConsecutivePositionsInOrder) {
    // Seed 7, positions 0..2: U = 0.30087912, 0.64811653, 0.83238947; S = 2U - 1.
    D_Rng rng{7};
    float x = 0, y = 0;
    rng.RollRandomDirection2D(x, y);
    EXPECT_EQ(x, 0.3008791208267212f);
    EXPECT_EQ(y, 0.6481165289878845f);
    EXPECT_EQ(rng.GetPosition(), 2);

    rng.SetPosition(0);
    const platform::Vec3 v = rng.RollRandomUnitVector();
    EXPECT_EQ(v.x, -0.3982417583465576f);
    EXPECT_EQ(v.y, 0.29623305797576904f);
    EXPECT_EQ(v.z, 0.6647789478302002f);
    EXPECT_EQ(rng.GetPosition(), 3);
}

TEST(RngDrawTest, SeedAndPositionReplayTheSeries) {
    D_Rng fresh{99};
    std::array<std::int32_t, 8> series{};
    for (auto& value : series) value = fresh.GetRandomInt();

    D_Rng other{5};
    other.GetRandomInt();
    other.ResetSeed(99, 0);
    EXPECT_EQ(other.GetSeed(), 99);
    for (std::int32_t value : series) EXPECT_EQ(other.GetRandomInt(), value);

    other.SetPosition(5);
    EXPECT_EQ(other.GetRandomInt(), series[5]);
    EXPECT_EQ(other.GetPosition(), 6);
}

TEST(RngDrawTest, PositionWrapsFromLargestToSmallestInt) {
    D_Rng rng{42};
    rng.SetPosition(INT_MAX32);
    EXPECT_EQ(rng.GetRandomInt(), 1274514750);
    EXPECT_EQ(rng.GetPosition(), INT_MIN32);
    EXPECT_EQ(rng.GetRandomInt(), 1152570141);
}

TEST(RngDrawTest, RangesHitTheirEdgesExactly) {
    // Seed 36988250 gives noise 2147483617 at position 0 (found by a brute-force search over
    // seeds in C, checked in Python): U is exactly 1 there, the only way to draw an int range's max.
    D_Rng top{36988250};
    EXPECT_EQ(top.GetRandomInt(), 2147483617);
    top.SetPosition(0);
    EXPECT_EQ(top.RollRandomIntInRange(0, 3), 3);
    top.SetPosition(0);
    EXPECT_EQ(top.RollRandomFloatInRange(-2.5f, 4.0f), 4.0f);

    D_Rng rng{1337};
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(rng.RollRandomFloatInRange(2.75f, 2.75f), 2.75f);
        EXPECT_EQ(rng.RollRandomIntInRange(3, 3), 3);
    }
    // The widest int range converts its bounds to -2^31 and 2^31: u = 1 lands on 2^31, which
    // saturates instead of overflowing.
    top.SetPosition(0);
    EXPECT_EQ(top.RollRandomIntInRange(INT_MIN32, INT_MAX32), INT_MAX32);
}

// The last mixing step XORs n with its own arithmetic shift, which always clears the sign bit:
// noise is never negative, so the unit draws are spread over the whole range (none of the pile
// at 0 or -1 a signed value would give) and a chance of p comes true about p of the time.
class RngStatisticsTest : public testing::Test {
protected:
    static constexpr int DRAWS = 100000;
    static constexpr double TOLERANCE = 0.01;  // over 6 standard deviations for every share below
    D_Rng rng{20240611};
};

TEST_F(RngStatisticsTest, NoiseIsNeverNegative) {
    for (int i = 0; i < DRAWS; ++i) ASSERT_GE(rng.GetRandomInt(), 0) << "position " << i;
    for (std::int32_t p : {INT_MIN32, -1, INT_MAX32})
        for (std::int32_t seed : {INT_MIN32, -7, 0, INT_MAX32}) EXPECT_GE(D_Rng::Noise(p, seed), 0);
}

TEST_F(RngStatisticsTest, UnitDrawsAreUniform) {
    std::array<int, 4> quarters{};
    int exactZeros = 0, exactMinusOnes = 0;
    for (int i = 0; i < DRAWS; ++i) {
        const float u = rng.RollRandomFloatZeroToOne();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        exactZeros += u == 0.0f;
        quarters[static_cast<std::size_t>(std::min(3, static_cast<int>(u * 4)))]++;
        exactMinusOnes += rng.RollRandomFloatMinusOneToOne() == -1.0f;
    }
    EXPECT_EQ(exactZeros, 0);
    EXPECT_EQ(exactMinusOnes, 0);
    for (int count : quarters) EXPECT_NEAR(count / double(DRAWS), 0.25, TOLERANCE);
}

TEST_F(RngStatisticsTest, IntRangeCoversItsValuesEvenlyAndAlmostNeverMax) {
    std::array<int, 5> counts{};
    for (int i = 0; i < DRAWS; ++i) {
        const std::int32_t value = rng.RollRandomIntInRange(0, 4);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 4);
        counts[static_cast<std::size_t>(value)]++;
    }
    for (int v = 0; v < 4; ++v) EXPECT_NEAR(counts[v] / double(DRAWS), 0.25, TOLERANCE) << v;
    EXPECT_EQ(counts[4], 0);
}

TEST_F(RngStatisticsTest, ChanceComesTrueAboutAsOftenAsItsProbability) {
    struct Case {
        float probability;
        double share;
    };
    const Case cases[] = {{-1.0f, 0.0}, {0.0f, 0.0}, {0.1f, 0.1}, {0.5f, 0.5}, {0.9f, 0.9}, {1.0f, 1.0}};
    for (const Case& c : cases) {
        int hits = 0;
        for (int i = 0; i < DRAWS; ++i) hits += rng.RollRandomChance(c.probability);
        EXPECT_NEAR(hits / double(DRAWS), c.share, TOLERANCE) << c.probability;
        if (c.probability <= 0) {
            EXPECT_EQ(hits, 0) << c.probability;  // 0 > noise never holds
        }
    }
}

}  // namespace
