// A first run as the README shows it: docs/tutorial-input.txt plays both tutorial levels from an
// empty store, following their texts and the arrow, and flies on into the first farm.
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using nlohmann::json;

TEST(TutorialScriptTest, AFirstRunWinsBothTutorialLevelsAndReachesTheFirstFarm) {
    const TestFolder folder;
    const std::filesystem::path report = folder / "report.json";
    const GameRun run = RunGame({"--headless", "--frames", "1700", "--data", HERDLIFT_SOURCE_DIR "/data", "--prefs",
                                 (folder / "prefs.sqlite3").string(), "--input",
                                 HERDLIFT_SOURCE_DIR "/docs/tutorial-input.txt", "--report", report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(report);
    const json result = json::parse(in);

    // Level 2 is only reached through the next-level rings of both tutorial levels, each shown
    // once its level was won.
    EXPECT_EQ(result["levelIndexRaw"], 2) << result.dump(2);
    EXPECT_NE(run.output.find("farm_1"), std::string::npos) << "the first looping level was made";
    EXPECT_EQ(result["score"], 0);
    EXPECT_EQ(result["sales"]["count"], 2) << "the second level sold twice";
    EXPECT_EQ(result["sales"]["objectsSold"], 4) << "its requirement";

    // On the farm nothing is full, won or affordable yet: the arrow waits, the beam is down.
    EXPECT_EQ(result["arrow"], (json{{"shown", false}, {"target", "SellPoint"}}));
    EXPECT_EQ(result["beamExtension"], 1.0);
}

}  // namespace
