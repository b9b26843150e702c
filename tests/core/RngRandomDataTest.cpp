// The random-range settings. Seeded expectations are the seed-1337 draws of RngTest.cpp (same
// Python derivation): noise 1020770280, 1433114780, 667073845, 1813975017 at positions 0..3.
#include "core/random/RandomFloatData.h"
#include "core/random/RandomIntData.h"
#include "core/random/RandomVector3Data.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using D_Framework::RandomFloatData;
using D_Framework::RandomIntData;
using D_Framework::RandomVector3Data;
using platform::Vec3;

// A draw maps the unit value u of its position to low + u * (high - low): u = 0.4753 at position 0
// gives -5 + 15 * 0.4753 = 2.13. The third call brings its own range but still takes the next
// position of the same series: 10 - 20 * 0.3106 = 3.79.
TEST(RandomDataTest, SeededKindsDrawTheOwnSeriesInOrder) {
    RandomFloatData floats{true, 1337, -5.0f, 10.0f};
    EXPECT_EQ(floats.GetRandomValue(), 2.129998207092285f);
    EXPECT_EQ(floats.GetRandomValue(), 5.010190963745117f);
    EXPECT_EQ(floats.GetRandomValue(10.0f, -10.0f), 3.78739070892334f);

    RandomIntData ints{true, 1337, -3, 7};
    // Fractions are cut off: -3 + 10 * 0.4753 = 1.75 gives 1, and 3.67 at position 1 gives 3.
    for (int expected : {1, 3, 0, 5}) EXPECT_EQ(ints.GetRandomValue(), expected);

    // One position per component, x first: x in -5..10, y in 0..1, z in 10..-10.
    RandomVector3Data vectors{true, 1337, Vec3{-5, 0, 10}, Vec3{10, 1, -10}};
    const Vec3 first = vectors.GetRandomValue();
    EXPECT_EQ(first.x, 2.129998207092285f);
    EXPECT_EQ(first.y, 0.6673460602760315f);
    EXPECT_EQ(first.z, 3.78739070892334f);
    EXPECT_EQ(vectors.GetRandomValue().x, 7.670469284057617f);  // position 3
}

TEST(RandomDataTest, SetSeedOnlyReachesAGeneratorNotYetCreated) {
    RandomFloatData early{true, 0, -5.0f, 10.0f};
    early.SetSeed(1337);
    EXPECT_EQ(early.GetRandomValue(), 2.129998207092285f);

    RandomFloatData late{true, 1337, -5.0f, 10.0f};
    // This draw creates the generator, so the SetSeed after it changes only the field; the next
    // value is still position 1 of seed 1337.
    late.GetRandomValue();
    late.SetSeed(0);
    EXPECT_EQ(late.seed, 0);
    EXPECT_EQ(late.GetRandomValue(), 5.010190963745117f);
}

TEST(RandomDataTest, UnseededKindsDrawFromTheGlobalSource) {
    // Seeding twice with 77 replays the global series, so the direct draws must equal a and b in
    // the same order. The 1337 in the settings has no effect.
    platform::Random::Seed(77);
    RandomFloatData floats{false, 1337, -5.0f, 10.0f};
    const float a = floats.GetRandomValue();
    const float b = floats.GetRandomValue();
    platform::Random::Seed(77);
    EXPECT_EQ(a, platform::Random::Range(-5.0f, 10.0f));
    EXPECT_EQ(b, platform::Random::Range(-5.0f, 10.0f));

    // The global source leaves out the int range's max.
    RandomIntData ints{false, 0, 0, 3};
    std::set<int> seen;
    // With three possible values, 200 draws leave practically no chance of missing one.
    for (int i = 0; i < 200; ++i) seen.insert(ints.GetRandomValue());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));

    // The z range is empty, so z must be exactly 5.
    RandomVector3Data vectors{false, 0, Vec3{0, -2, 5}, Vec3{1, -1, 5}};
    for (int i = 0; i < 200; ++i) {
        const Vec3 v = vectors.GetRandomValue();
        ASSERT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= -2 && v.y <= -1 && v.z == 5) << v.x << " " << v.y << " " << v.z;
    }
}

}  // namespace
