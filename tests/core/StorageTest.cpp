// Element storages. The seeds below were found by a brute-force search in C over seeds at
// position 0 and checked with the Python model of the hash described in RngTest.cpp:
//   105348076: noise 1073741870, which rounds to the float 2^30, so the 0..100 draw is exactly 50;
//   36988250:  noise 2147483617, which rounds to 2^31, so U is exactly 1.
#include "core/storages/StringSeededStorage.h"
#include "core/storages/StringWeightedStorage.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using D_Framework::StringSeededStorage;
using D_Framework::StringWeightedStorage;
using platform::LogCapture;
using platform::LogLevel;

constexpr std::int32_t SEED_DRAWING_FIFTY = 105348076;
constexpr std::int32_t SEED_DRAWING_ONE = 36988250;

class StorageTest : public testing::Test {
protected:
    // Many tests provoke errors on purpose, so console output is off while LogCapture still
    // records the lines. The switch is static and would outlast the fixture, so the destructor
    // turns it back on.
    StorageTest() { platform::Log::SetConsoleEnabled(false); }
    ~StorageTest() override { platform::Log::SetConsoleEnabled(true); }

    static StringSeededStorage Seeded(std::vector<std::string> elements) {
        StringSeededStorage storage;
        storage.elements = std::move(elements);
        // Gives a storage built in code the name that loading from a file would give it, as error
        // messages quote it.
        storage.SetFileName("storages/names.json");
        return storage;
    }
    static StringWeightedStorage Weighted(std::vector<std::string> elements, std::vector<float> percentages) {
        StringWeightedStorage storage;
        storage.elements = std::move(elements);
        storage.percentages = std::move(percentages);
        storage.SetFileName("storages/loot.json");
        return storage;
    }
    // Failed picks return an empty string and so are counted under the key "".
    template <class Storage>
    static std::map<std::string, int> Histogram(Storage& storage, int picks) {
        std::map<std::string, int> counts;
        for (int i = 0; i < picks; ++i) counts[storage.GetElement()]++;
        return counts;
    }

    LogCapture log;
};

TEST_F(StorageTest, PickBeforeInitializeDataLogsTheAssetNameAndGivesNothing) {
    auto seeded = Seeded({"a", "b"});
    // An empty string is what a failed pick returns, so the log line is needed to tell the cause.
    EXPECT_EQ(seeded.GetElement(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Storage names was not initialized "));

    auto weighted = Weighted({"a"}, {100});
    EXPECT_EQ(weighted.GetElement(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Storage loot was not initialized "));
}

TEST_F(StorageTest, EmptyStoragesLogWhyThereIsNoElement) {
    auto seeded = Seeded({});
    // Initializing first makes sure that the error concerns the empty list and not a missing seed.
    seeded.InitializeData(1);
    EXPECT_EQ(seeded.GetElement(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Attempted to retrieve non-existent list element"));

    auto weighted = Weighted({}, {});
    weighted.InitializeData(1);
    EXPECT_EQ(weighted.GetElement(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unexpected element returned"));
}

TEST_F(StorageTest, SeededPickOfTheCountItselfLogsAndGivesNothing) {
    auto storage = Seeded({"a", "b", "c"});
    // With U exactly 1 the index becomes 1 * 3 = 3, one past the last valid index 2. The pick must
    // fail with a log line instead of reading beyond the list.
    storage.InitializeData(SEED_DRAWING_ONE);
    EXPECT_EQ(storage.GetElement(), "");
    EXPECT_EQ(log.Count(LogLevel::Error, "non-existent list element"), 1);
    // The failed pick still used up a draw, so the next one lands on a valid element.
    EXPECT_NE(storage.GetElement(), "");  // still usable
}

TEST_F(StorageTest, WeightedPickOnABoundaryTakesTheEarlierElement) {
    auto storage = Weighted({"first", "second"}, {50, 50});
    // The draw of exactly 50 equals the upper bound of "first", so that bound has to be inclusive.
    // A strict comparison would give "second".
    storage.InitializeData(SEED_DRAWING_FIFTY);
    EXPECT_EQ(storage.GetElement(), "first");
}

TEST_F(StorageTest, SameSeedGivesTheSameSeriesAndInitializeDataStartsItOver) {
    auto a = Seeded({"a", "b", "c", "d", "e"});
    auto b = Seeded({"a", "b", "c", "d", "e"});
    a.InitializeData(8);
    b.InitializeData(8);
    std::vector<std::string> series;
    for (int i = 0; i < 20; ++i) {
        series.push_back(a.GetElement());
        // The draws of both storages alternate, so equal results also show that they share no
        // generator state.
        EXPECT_EQ(b.GetElement(), series.back());
    }
    // The same seed again must rewind the series to its first element, not continue after the
    // twentieth.
    a.InitializeData(8);
    for (const auto& element : series) EXPECT_EQ(a.GetElement(), element);

    auto w1 = Weighted({"x", "y", "z"}, {20, 30, 50});
    auto w2 = Weighted({"x", "y", "z"}, {20, 30, 50});
    // Negative seeds are accepted and repeat just like positive ones.
    w1.InitializeData(-3);
    w2.InitializeData(-3);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(w1.GetElement(), w2.GetElement());
}

// The generator's draws are spread evenly over 0..1 (see RngTest.cpp), so picks follow the
// element count or the weights; nothing piles up on the first element.
TEST_F(StorageTest, PicksFollowTheCountOrTheWeights) {
    constexpr int PICKS = 40000;
    // The standard deviation of a share over 40000 picks is at most 0.0025, so this leaves about
    // six of them. Seeds are fixed, so the result does not vary between runs.
    constexpr double TOLERANCE = 0.015;

    auto seeded = Seeded({"a", "b", "c", "d"});
    seeded.InitializeData(2024);
    for (const auto& [element, count] : Histogram(seeded, PICKS))
        EXPECT_NEAR(count / double(PICKS), 0.25, TOLERANCE) << element;

    auto weighted = Weighted({"rare", "common", "usual"}, {10, 60, 30});
    weighted.InitializeData(2024);
    auto counts = Histogram(weighted, PICKS);
    EXPECT_NEAR(counts["rare"] / double(PICKS), 0.10, TOLERANCE);
    EXPECT_NEAR(counts["common"] / double(PICKS), 0.60, TOLERANCE);
    EXPECT_NEAR(counts["usual"] / double(PICKS), 0.30, TOLERANCE);
    // The weights add up to 100, so no pick may come back empty. count is used because operator[]
    // would insert the key.
    EXPECT_EQ(counts.count(""), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StorageTest, WeightsBelowAHundredLeaveTheRestOfTheDrawsWithoutElement) {
    constexpr int PICKS = 20000;
    auto storage = Weighted({"a", "b"}, {20, 20});
    storage.InitializeData(5);
    auto counts = Histogram(storage, PICKS);
    // The weights cover draws up to 20 + 20 = 40, so the remaining 60 of 100 find no element.
    EXPECT_NEAR(counts[""] / double(PICKS), 0.60, 0.015);
    // Each empty pick must log exactly one error, so both counts agree.
    EXPECT_EQ(log.Count(LogLevel::Error, "Unexpected element returned"), counts[""]);
}

}  // namespace
