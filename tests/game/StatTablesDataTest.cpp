/*
 * Loads upgrade tables and a calculator from JSON assets, instantiates the stats object into the
 * test scene and compares the values it reports with those the test expects. A second case passes
 * a table with no elements straight to its data check and expects one error at the faulty field.
 * Both read their outcome from a data report, which collects errors.
 */
#include "support/EngineTest.h"

#include "game/GameStatsController.h"
#include "game/LevelController.h"
#include "game/ValueCalculator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"

using game::GameStatsController;
using game::GameStatType;
using game::GrabbableObjectType;

namespace {

class StatTablesDataTest : public EngineTest {
protected:
    // Runs after the test body has returned, so the library loaded there is already gone when the
    // engine shuts down.
    ~StatTablesDataTest() override { ShutDown(); }
};

// The names in the files are the ones designers write: field names and enum value names.
TEST_F(StatTablesDataTest, TablesAndCalculatorsLoadFromSceneData) {
    platform::DataReport report;
    const auto library = platform::AssetLibrary::Load(HERDLIFT_SOURCE_DIR "/tests/game/stats_data", report);
    ASSERT_TRUE(report.Ok()) << report.ToString();

    scene().CreateObject("Levels").AddComponent<game::LevelController>().alwaysCreatedIndex = 0;
    auto stored = library->Get<platform::SceneTemplate>("stats.json");
    ASSERT_TRUE(stored);
    auto* stats = stored->Instantiate(scene(), {0, 0, 0}).GetComponent<GameStatsController>();
    ASSERT_NE(stats, nullptr);

    // Exact comparison is sound for these floats: 1.5 and 1.25 have exact binary forms.
    EXPECT_EQ(stats->CurrentBeamRadiusUpgradeValueStorage()->GetValue(0).data, 1.5f);
    EXPECT_EQ(stats->CurrentSpeedUpgradeValueStorage()->GetValue(1).data, 1.25f);
    EXPECT_EQ(stats->GetStatMaxLevel(GameStatType::Capacity), 1);
    EXPECT_EQ(stats->CurrentGrabSpeedUpgradeValueStorage()->GetValue(0).price, 25);
    EXPECT_EQ(stats->MinUpgradePrice(), 10);
    EXPECT_EQ(stats->GetGrabbableObjectValue(GrabbableObjectType::Stickman), 12);
    EXPECT_EQ(stats->GetGrabbableObjectValue(GrabbableObjectType::Dinosaur), 40);

    const auto calculator = library->Get<game::ValueCalculator>("calculators/grab_duration.json");
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->CalculateValue(4), 1.5f);
}

TEST_F(StatTablesDataTest, TableWithoutElementsIsADataError) {
    game::UpgradeValueStorage empty;
    platform::DataReport report;
    platform::DataIssues issues{report, "tables/empty.json", ""};
    empty.CheckData(issues);
    // The size must be asserted first, as the next line indexes the list.
    ASSERT_EQ(report.Errors().size(), 1u);
    EXPECT_EQ(report.Errors()[0].path, "/elements");
}

}  // namespace
