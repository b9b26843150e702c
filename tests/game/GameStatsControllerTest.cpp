/*
 * Runs GameStatsController against one shared journal of strings: the store adds a line for each
 * integer write and the Subscriber one for each callback, so a single expected vector fixes the
 * order of saves and notifications together. The fixture swaps the engine for one on that
 * journaling store. MakeController fills the store, clears the journal and hands back a controller
 * with tables, and tests subscribe only after that. The tables in use are chosen through the
 * LevelController's alwaysCreatedIndex. Where cases run in a loop with differing stored state,
 * each gets a new engine, because store, scene and components go with the old one.
 */
#include "support/EngineTest.h"

#include "game/GameStatsController.h"
#include "game/LevelController.h"
#include "platform/core/DeveloperCommands.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/PreferencesStore.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using game::GameStatsController;
using game::GameStatType;
using game::GrabbableObjectData;
using game::GrabbableObjectType;
using game::GrabbableObjectValueStorage;
using game::LevelController;
using game::UpgradeData;
using game::UpgradeValueStorage;
using StatsState = GameStatsController::StatsState;

namespace {

constexpr std::int32_t INT_MIN32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t INT_MAX32 = std::numeric_limits<std::int32_t>::max();
constexpr GameStatType NOT_A_STAT = static_cast<GameStatType>(4);

// A store in memory that also writes every integer write into the journal, so that saves line
// up with the callbacks in one sequence.
class JournalStore final : public platform::PreferencesStore {
public:
    // Keeps a reference, so the journal must outlive the store and with it the engine that owns
    // the store.
    explicit JournalStore(std::vector<std::string>& journal) : journal_(journal) {}

    void SetInt(std::string_view key, std::int32_t value) override {
        // The "key=value" form has to match what Saved builds, as the tests compare whole lines.
        journal_.push_back(fmt::format("{0}={1}", key, value));
        inner_->SetInt(key, value);
    }
    // Float and string writes leave no line, so a journal comparison can't notice them. That
    // suffices here because gold and the four levels are all stored as integers.
    void SetFloat(std::string_view key, float value) override { inner_->SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { inner_->SetString(key, value); }
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
        return inner_->GetInt(key, fallback);
    }
    float GetFloat(std::string_view key, float fallback) const override { return inner_->GetFloat(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return inner_->GetString(key, fallback);
    }
    void DeleteKey(std::string_view key) override { inner_->DeleteKey(key); }

private:
    std::vector<std::string>& journal_;
    // A working store behind the journal, so that values written can be read back by the
    // controller and by the tests.
    std::unique_ptr<platform::PreferencesStore> inner_ = platform::CreateMemoryPreferencesStore();
};

// Listens to all five lists and writes each call into the journal: "Speed 1: 11 for -1" is
// level 1, data 11, price -1.
struct Subscriber {
    // Subscriber has no constructor, so Subscriber{journal} binds this reference and leaves the
    // four pointers below null. SubscribeTo registers the object's address, so it must not be
    // moved or copied afterwards.
    std::vector<std::string>& journal;
    std::array<const UpgradeData*, 4> lastData{};

    // The callback carries a level and an element but not which stat they belong to. The template
    // argument supplies that: each list gets its own instance, and S picks both the printed name
    // and the place in lastData.
    template <GameStatType S>
    void Stat(std::int32_t level, const UpgradeData& data) {
        journal.push_back(fmt::format("{0} {1}: {2} for {3}", platform::EnumNames<GameStatType>[static_cast<int>(S)],
                                      level, data.data, data.price));
        // Keeps the address instead of a copy, so that a test can tell the table's own element
        // from an equal one. It is good only while that table lives.
        lastData[static_cast<std::size_t>(S)] = &data;
    }
    void Gold(std::int32_t gold) { journal.push_back(fmt::format("gold {0}", gold)); }

    void SubscribeTo(GameStatsController& stats) {
        stats.OnBeamRadiusValueChanged.Add({this, &Subscriber::Stat<GameStatType::BeamRadius>});
        stats.OnSpeedValueChanged.Add({this, &Subscriber::Stat<GameStatType::Speed>});
        stats.OnCapacityValueChanged.Add({this, &Subscriber::Stat<GameStatType::Capacity>});
        stats.OnGrabSpeedValueChanged.Add({this, &Subscriber::Stat<GameStatType::GrabSpeed>});
        stats.OnGoldCountChanged.Add({this, &Subscriber::Gold});
    }
};

// Makes a separate asset on each call, so that tables at different indices never share elements.
platform::AssetRef<UpgradeValueStorage> Table(std::vector<UpgradeData> elements) {
    auto table = std::make_shared<UpgradeValueStorage>();
    table->elements = std::move(elements);
    return table;
}

platform::AssetRef<GrabbableObjectValueStorage> Values(std::vector<GrabbableObjectData> elements) {
    auto table = std::make_shared<GrabbableObjectValueStorage>();
    table->elements = std::move(elements);
    return table;
}

// The journal lines of one SaveData.
std::vector<std::string> Saved(const StatsState& s) {
    // The order is part of the check: gold, beam radius, speed, capacity, grab speed, as the
    // controller writes them. Journals are compared line by line, so a change of the save order
    // shows up in the tests that use this.
    return {fmt::format("GoldCount={0}", s.goldCount), fmt::format("BeamRadius={0}", s.beamRadiusLevel),
            fmt::format("Speed={0}", s.speedLevel), fmt::format("Capacity={0}", s.capacityLevel),
            fmt::format("GrabSpeed={0}", s.grabSpeedLevel)};
}

// Joins the groups in the order given, so an expected journal can be written as calls and saves in
// turn.
std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class GameStatsControllerTest : public EngineTest {
protected:
    GameStatsControllerTest() {
        engine.reset();
        // Has to come before any object is created, since objects belong to the scene of the
        // engine that is replaced here.
        engine.emplace(std::make_unique<JournalStore>(journal));
        levels = &scene().CreateObject("Levels").AddComponent<LevelController>();
        // Pins the per-level index to 0, so the first table of each list applies whatever level
        // index is stored.
        levels->alwaysCreatedIndex = 0;
    }
    // Shuts down here because journal is a member of this class and is destroyed before the
    // members of EngineTest, while the engine's store still refers to it.
    ~GameStatsControllerTest() override { ShutDown(); }

    // Goes through the journaling store and so leaves five lines of its own, which MakeController
    // clears.
    void Store(const StatsState& s) {
        auto& store = engine->Preferences();
        store.SetInt("GoldCount", s.goldCount);
        store.SetInt("BeamRadius", s.beamRadiusLevel);
        store.SetInt("Speed", s.speedLevel);
        store.SetInt("Capacity", s.capacityLevel);
        store.SetInt("GrabSpeed", s.grabSpeedLevel);
    }

    // The controller on the stored state, with tables for per-level indices 0 and 1 of 3, 2, 4
    // and 1 elements (beam radius, speed, capacity, grab speed). Element l of stat s at index k
    // holds data 100k + 10s + l, so each delivered value names its index, stat and level; its
    // price is 10(l + 1) + s, and -1 on the last element.
    GameStatsController& MakeController(const StatsState& stored) {
        // The state must be stored before the component is added, because the controller reads it
        // while being added. The journal is cleared in between, so that it would also show a write
        // made during loading.
        Store(stored);
        journal.clear();
        auto& stats = scene().CreateObject("Stats").AddComponent<GameStatsController>();
        // The lists stand in the order of the enum values, so s is the stat here, in sizes and in
        // the data formula alike.
        std::array<std::vector<platform::AssetRef<UpgradeValueStorage>>*, 4> lists{
            &stats.beamRadiusUpgradeValueStorages, &stats.speedUpgradeValueStorages,
            &stats.capacityUpgradeValueStorages, &stats.grabSpeedValueStorages};
        const std::array<int, 4> sizes{3, 2, 4, 1};
        for (int index = 0; index < 2; ++index) {
            for (int s = 0; s < 4; ++s) {
                std::vector<UpgradeData> elements;
                // For example index 1, capacity (s = 2), level 1 gives data 100 + 20 + 1 = 121 at
                // price 20 + 2 = 22. At level 3, the last of 4, the data is 123 and the price -1.
                for (int l = 0; l < sizes[s]; ++l)
                    elements.push_back(
                        {100.0f * index + 10.0f * s + l, l + 1 == sizes[s] ? -1.0f : 10.0f * (l + 1) + s});
                lists[s]->push_back(Table(elements));
            }
        }
        return stats;
    }

    // Shared by the store and the subscribers, and kept when a test rebuilds the engine, so each
    // case must clear it before it starts to compare.
    std::vector<std::string> journal;
    // Points into the current scene and dangles once the engine is reset. A test that rebuilds the
    // engine must set it again before using it.
    LevelController* levels = nullptr;
};

TEST_F(GameStatsControllerTest, LoadReadsEveryKeyIntoItsOwnFieldAndWritesNothing) {
    struct Case {
        const char* name;
        // Only the keys listed are written, so a key left out is truly missing from the store, not
        // stored as 0.
        std::vector<std::pair<const char*, std::int32_t>> stored;
        StatsState expected;
        int errorLines;
    };
    const std::vector<Case> cases{
        {"distinct values",
         {{"GoldCount", 7}, {"BeamRadius", 2}, {"Speed", 1}, {"Capacity", 3}, {"GrabSpeed", 4}},
         {7, 2, 1, 3, 4},
         0},
        {"missing keys read as 0", {{"BeamRadius", 2}, {"Capacity", 3}}, {0, 2, 0, 3, 0}, 0},
        {"damaged negative values start over at 0",
         {{"GoldCount", -5}, {"Speed", -1}, {"Capacity", 2}},
         {0, 0, 0, 2, 0},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case brings an empty store. Otherwise keys from the case before would
        // fill in for the missing ones.
        engine.reset();
        engine.emplace(std::make_unique<JournalStore>(journal));
        for (const auto& [key, value] : c.stored) engine->Preferences().SetInt(key, value);
        journal.clear();
        // Must exist before the controller is added, since loading and its error lines happen
        // inside AddComponent.
        platform::LogCapture log;
        auto& stats = scene().CreateObject("Stats").AddComponent<GameStatsController>();
        EXPECT_EQ(stats.statsState, c.expected);
        // One error line per negative value: the gold of -5 and the speed of -1 make 2, while keys
        // that are merely missing make none.
        EXPECT_EQ(log.Count(platform::LogLevel::Error, "Stored"), c.errorLines);
        EXPECT_TRUE(journal.empty()) << "loading saves nothing";
    }
}

TEST_F(GameStatsControllerTest, PurchaseCallsGoldThenEveryStatThenGoldAgainAndSavesTwice) {
    GameStatsController& stats = MakeController({60, 0, 0, 0, 0});
    Subscriber subscriber{journal};
    subscriber.SubscribeTo(stats);

    // The price taken is the caller's argument, not the table's: speed level 0 is listed at 11,
    // yet 60 is paid and the gold ends at 0.
    EXPECT_TRUE(stats.TryBuyStatUpgrade(GameStatType::Speed, 60));

    // The first save holds the reduced gold with speed still at level 0, the second the new level.
    // In between all four stats are announced, not just the one bought, and gold is announced a
    // second time although it hasn't changed since.
    EXPECT_EQ(journal, Concat({{"gold 0"},
                               Saved({0, 0, 0, 0, 0}),
                               {"BeamRadius 0: 0 for 10", "Speed 1: 11 for -1", "Capacity 0: 20 for 12",
                                "GrabSpeed 0: 30 for -1", "gold 0"},
                               Saved({0, 0, 1, 0, 0})}));
    // Index 1 is Speed. Addresses are compared, so an equal copy of the element would fail.
    EXPECT_EQ(subscriber.lastData[1], &stats.CurrentSpeedUpgradeValueStorage()->elements[1])
        << "subscribers read the table's own element";
}

// Guards against a shortcut for a gold change of 0, which would drop the first gold call and the
// first save.
TEST_F(GameStatsControllerTest, PurchaseAtPriceZeroStillCallsAndSaves) {
    GameStatsController& stats = MakeController({50, 0, 0, 0, 0});
    Subscriber subscriber{journal};
    subscriber.SubscribeTo(stats);

    EXPECT_TRUE(stats.TryBuyStatUpgrade(GameStatType::Capacity, 0));

    EXPECT_EQ(std::count(journal.begin(), journal.end(), "gold 50"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "GoldCount=50"), 2);
    // GrabSpeed is the last key of a save, so nothing may follow the second save.
    EXPECT_EQ(journal.back(), "GrabSpeed=0");
    EXPECT_EQ(stats.statsState, StatsState(50, 0, 0, 1, 0));
}

TEST_F(GameStatsControllerTest, RefusedPurchaseTakesNoGoldAndCallsNobody) {
    struct Case {
        const char* name;
        StatsState stored;
        GameStatType stat;
        std::int32_t price;
        std::int32_t perLevelIndex;
    };
    // Each case has one reason to fail. Only the first lacks gold; the others hold 100 against a
    // price of 10. The top level is the element count minus 1, so capacity tops out at 3, grab
    // speed already at 0, and beam radius level 5 lies beyond its table of 3. Index 2 has no table
    // because MakeController fills only 0 and 1.
    const std::vector<Case> cases{
        {"gold 50, price 60", {50, 0, 0, 0, 0}, GameStatType::Speed, 60, 0},
        {"level 3 of a table of 4", {100, 0, 0, 3, 0}, GameStatType::Capacity, 10, 0},
        {"a table of one element is at its top from the start", {100, 0, 0, 0, 0}, GameStatType::GrabSpeed, 10, 0},
        {"a level past the table", {100, 5, 0, 0, 0}, GameStatType::BeamRadius, 10, 0},
        {"not one of the four stats", {100, 0, 0, 0, 0}, NOT_A_STAT, 10, 0},
        {"no table for the per-level index", {100, 0, 0, 0, 0}, GameStatType::BeamRadius, 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        engine.emplace(std::make_unique<JournalStore>(journal));
        levels = &scene().CreateObject("Levels").AddComponent<LevelController>();
        // Set before the controller is made, so that the whole case runs on this index.
        levels->alwaysCreatedIndex = c.perLevelIndex;
        GameStatsController& stats = MakeController(c.stored);
        Subscriber subscriber{journal};
        subscriber.SubscribeTo(stats);

        EXPECT_FALSE(stats.TryBuyStatUpgrade(c.stat, c.price));
        EXPECT_TRUE(journal.empty()) << fmt::format("{0}", fmt::join(journal, ", "));
        // Together with the empty journal this shows that a refusal comes before any change, not
        // as a change taken back afterwards.
        EXPECT_EQ(stats.statsState, c.stored);
    }
}

TEST_F(GameStatsControllerTest, GoldNeverDropsBelowZeroNorOverflows) {
    struct Case {
        std::int32_t start, delta;
        bool accepted;
        std::int32_t after;
    };
    // A change that doesn't fit is refused whole, not clamped: 10 - 11 leaves 10, not 0, and
    // adding 10 to a count 5 below the integer limit leaves it there.
    const std::vector<Case> cases{
        {10, -10, true, 0},
        {10, -11, false, 10},
        {0, 25, true, 25},
        {INT_MAX32 - 5, 10, false, INT_MAX32 - 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{0} {1:+}", c.start, c.delta));
        engine.reset();
        engine.emplace(std::make_unique<JournalStore>(journal));
        levels = &scene().CreateObject("Levels").AddComponent<LevelController>();
        // Beam radius level 1 gives the saved lines a value other than 0, which shows that a gold
        // change writes the levels back as they were.
        GameStatsController& stats = MakeController({c.start, 1, 0, 0, 0});
        Subscriber subscriber{journal};
        subscriber.SubscribeTo(stats);

        EXPECT_EQ(stats.TryChangeGoldCount(c.delta), c.accepted);
        EXPECT_EQ(stats.statsState.goldCount, c.after);
        // An accepted change makes one gold call and then one full save; a refused one leaves no
        // line at all.
        const auto expected = c.accepted ? Concat({{fmt::format("gold {0}", c.after)}, Saved({c.after, 1, 0, 0, 0})})
                                         : std::vector<std::string>{};
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(GameStatsControllerTest, ReloadDeliversTheSameLevelsFromTheTablesOfTheCurrentIndex) {
    GameStatsController& stats = MakeController({40, 2, 1, 3, 0});
    Subscriber subscriber{journal};
    subscriber.SubscribeTo(stats);

    stats.ForceReloadStatState();
    // The stats come in enum order and gold last. All four levels are the top of their tables (2
    // of 3, 1 of 2, 3 of 4, 0 of 1), hence -1 as each price.
    EXPECT_EQ(journal, (std::vector<std::string>{"BeamRadius 2: 2 for -1", "Speed 1: 11 for -1",
                                                 "Capacity 3: 23 for -1", "GrabSpeed 0: 30 for -1", "gold 40"}))
        << "nothing is saved";

    journal.clear();
    // A plain field, so setting it tells nobody. The reload below looks the tables up again by the
    // new index.
    levels->alwaysCreatedIndex = 1;  // the level index advanced
    stats.ForceReloadStatState();
    // The levels are the same and each value is 100 higher: beam radius level 2 at index 1 is 100
    // + 0 + 2 = 102.
    EXPECT_EQ(journal, (std::vector<std::string>{"BeamRadius 2: 102 for -1", "Speed 1: 111 for -1",
                                                 "Capacity 3: 123 for -1", "GrabSpeed 0: 130 for -1", "gold 40"}));
}

TEST_F(GameStatsControllerTest, LevelsAndHighestLevelsBelongToTheirOwnStat) {
    GameStatsController& stats = MakeController({0, 1, 0, 2, 0});
    struct Case {
        GameStatType stat;
        std::int32_t level, maxLevel;
    };
    // The highest level is the element count minus 1, so the sizes 3, 2, 4, 1 give 2, 1, 3, 0.
    // Values just past either end of the enum answer -1 for both.
    const std::vector<Case> cases{
        {GameStatType::BeamRadius, 1, 2}, {GameStatType::Speed, 0, 1}, {GameStatType::Capacity, 2, 3},
        {GameStatType::GrabSpeed, 0, 0},  {NOT_A_STAT, -1, -1},        {static_cast<GameStatType>(-1), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stat));
        EXPECT_EQ(stats.GetStatLevel(c.stat), c.level);
        EXPECT_EQ(stats.GetStatMaxLevel(c.stat), c.maxLevel);
    }
}

// Evaluated by the compiler, which refuses a float-to-int conversion without an int32 value
// instead of answering whatever the hardware answers.
static_assert(game::TruncatePrice(std::numeric_limits<float>::quiet_NaN()) == INT_MIN32);
static_assert(game::TruncatePrice(3e9f) == INT_MIN32);
// Exactly -2^31, which an int32 can hold, so this is an ordinary conversion that happens to equal
// the answer for prices without an int32 value.
static_assert(game::TruncatePrice(-2147483648.0f) == INT_MIN32);
// The largest float below 2^31, where neighbouring floats lie 128 apart. It must still convert as
// itself.
static_assert(game::TruncatePrice(2147483520.0f) == 2147483520);

TEST_F(GameStatsControllerTest, MinUpgradePriceTruncatesTheCurrentPricesTowardZero) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::array<float, 4> prices;  // beam radius, speed, capacity, grab speed
        std::int32_t expected;
    };
    // Prices are truncated first and compared after: with infinity beside 25 the answer is
    // INT_MIN32, whereas a minimum over the floats would be 25. The -1 of a last element counts
    // like a price too, so one stat at its top decides the result. The first two rows put the
    // lowest price at either end, so that no stat can be left out.
    const std::vector<Case> cases{
        {{10.9f, 25, 40, 70}, 10},
        {{70, 40, 25, 10.9f}, 10},
        {{10.9f, 25, -1, 70}, -1},    // one stat at its last element
        {{-10.9f, 25, 40, 70}, -10},  // toward zero, not down
        {{inf, 25, 40, 70}, INT_MIN32},
        {{25, -inf, 40, 70}, INT_MIN32},
        {{25, 40, std::nanf(""), 70}, INT_MIN32},
        {{25, 40, 70, 3e9f}, INT_MIN32},  // no int32 value either
    };
    GameStatsController& stats = MakeController({0, 1, 1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{0}", fmt::join(c.prices, ", ")));
        // Each stat is at level 1, between a cheap level 0 and a last element.
        auto table = [&](float price) { return Table({{0, 1}, {0, price}, {0, -1}}); };
        // Replacing the tables needs no reload, because the price is looked up at each call. A
        // wrong level would show: reading level 0 would bring in a price of 1, the last element
        // -1.
        stats.beamRadiusUpgradeValueStorages[0] = table(c.prices[0]);
        stats.speedUpgradeValueStorages[0] = table(c.prices[1]);
        stats.capacityUpgradeValueStorages[0] = table(c.prices[2]);
        stats.grabSpeedValueStorages[0] = table(c.prices[3]);
        EXPECT_EQ(stats.MinUpgradePrice(), c.expected);
    }
}

TEST_F(GameStatsControllerTest, ObjectValueIsTheFirstOfItsKindInTheTableOfTheCurrentIndex) {
    GameStatsController& stats = MakeController({0, 0, 0, 0, 0});
    stats.grabbableObjectValueStorages = {
        Values({{GrabbableObjectType::Cow, 5}, {GrabbableObjectType::Hen, 1}, {GrabbableObjectType::Cow, 9}}),
        Values({{GrabbableObjectType::Cow, 50}})};

    // The table holds Cow twice, at 5 and 9, and the earlier entry counts. A kind that isn't
    // listed answers -1.
    EXPECT_EQ(stats.GetGrabbableObjectValue(GrabbableObjectType::Cow), 5);
    EXPECT_EQ(stats.GetGrabbableObjectValue(GrabbableObjectType::Hen), 1);
    EXPECT_EQ(stats.GetGrabbableObjectValue(GrabbableObjectType::Dog), -1);
    levels->alwaysCreatedIndex = 1;
    EXPECT_EQ(stats.GetGrabbableObjectValue(GrabbableObjectType::Cow), 50);
    // Hen is listed at index 0 only; the lookup doesn't fall back to another index's table.
    EXPECT_EQ(stats.GetGrabbableObjectValue(GrabbableObjectType::Hen), -1);
}

TEST_F(GameStatsControllerTest, DataWithoutTablesForTheIndexReadsAsNoTable) {
    GameStatsController& stats = MakeController({40, 1, 0, 0, 0});
    stats.grabbableObjectValueStorages = {Values({{GrabbableObjectType::Cow, 5}})};
    // An empty entry and an index past the end of the list are different cases with the same
    // outcome. Capacity has the first here, the object values, with a list of one, the second.
    stats.capacityUpgradeValueStorages[1] = nullptr;  // a list entry left empty
    Subscriber subscriber{journal};
    subscriber.SubscribeTo(stats);
    platform::LogCapture log;

    levels->alwaysCreatedIndex = 1;
    stats.ForceReloadStatState();
    // Capacity is passed over without a call and the stats after it still get theirs. Beam radius
    // level 1 at index 1 is data 101 at price 20.
    EXPECT_EQ(journal, (std::vector<std::string>{"BeamRadius 1: 101 for 20", "Speed 0: 110 for 11",
                                                 "GrabSpeed 0: 130 for -1", "gold 40"}));
    EXPECT_EQ(stats.GetStatMaxLevel(GameStatType::Capacity), -1);
    EXPECT_EQ(stats.GetGrabbableObjectValue(GrabbableObjectType::Cow), -1);

    journal.clear();
    levels->alwaysCreatedIndex = 7;  // past every list
    stats.ForceReloadStatState();
    EXPECT_EQ(journal, (std::vector<std::string>{"gold 40"}));
    // One line for capacity at index 1, then one for each of the four stats at index 7. The
    // GetStatMaxLevel call in between adds none.
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "upgrade data"), 1 + 4);
    // With no table there is no price to lower the minimum, so it stays at the largest int32, the
    // opposite end from the INT_MIN32 of an unusable price.
    EXPECT_EQ(stats.MinUpgradePrice(), INT_MAX32) << "nothing to buy";
    EXPECT_EQ(stats.GetStatLevel(GameStatType::BeamRadius), 1) << "levels stay";
    EXPECT_EQ(stats.GetStatMaxLevel(GameStatType::BeamRadius), -1);
}

TEST_F(GameStatsControllerTest, AddGoldTestCommandAddsOneHundredThousandAndSaves) {
    GameStatsController& stats = MakeController({7, 0, 0, 0, 0});
    // The command is found by name and isn't given the controller, so a live controller must have
    // been made first.
    EXPECT_TRUE(platform::DeveloperCommands::Run("AddGoldTest"));
    EXPECT_EQ(stats.statsState.goldCount, 100007);
    // The fallback of -1 tells a missing key from a saved count.
    EXPECT_EQ(engine->Preferences().GetInt("GoldCount", -1), 100007);
}

}  // namespace
