// The play loop as the README shows it: docs/play-loop-input.txt, started at the first looping
// level with no progress, lifts three animals and sells them at the recycler.
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;

TEST(PlayLoopScriptTest, LiftsThreeAnimalsAndSellsThemAtTheRecycler) {
    const TestFolder folder;
    const std::filesystem::path report = folder / "report.json";
    const GameRun run = RunGame({"--headless", "--level", "2", "--frames", "660", "--data",
                                 HERDLIFT_SOURCE_DIR "/data", "--prefs", (folder / "prefs.sqlite3").string(),
                                 "--input", HERDLIFT_SOURCE_DIR "/docs/play-loop-input.txt", "--report",
                                 report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(report);
    const json result = json::parse(in);

    EXPECT_EQ(result["levelIndexRaw"], 2);
    EXPECT_EQ(result["sales"]["count"], 1) << result.dump(2);
    EXPECT_GE(result["sales"]["objectsSold"].get<int>(), 3);
    EXPECT_GT(result["sales"]["valueSold"].get<double>(), 0);
    EXPECT_EQ(result["objects"]["sold"], result["sales"]["objectsSold"]);
    EXPECT_EQ(result["objects"]["charging"], 0);
    EXPECT_EQ(result["objects"]["lifting"], 0);
    EXPECT_EQ(result["cargo"]["count"], 0) << "the sale empties the cargo";
    EXPECT_EQ(result["score"], result["sales"]["objectsSold"]) << "each animal sold is a level point";
}

}  // namespace
