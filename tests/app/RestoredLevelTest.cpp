// The level in play survives a quit: its score and the cash out in its pile come back on the next
// start, with the herd whole; another level starts from nothing.
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

class RestoredLevelTest : public testing::Test {
protected:
    json Run(std::vector<std::string> arguments) const {
        const std::filesystem::path report = folder / "report.json";
        arguments.insert(arguments.end(), {"--headless", "--data", HERDLIFT_SOURCE_DIR "/data", "--prefs",
                                           (folder / "prefs.sqlite3").string(), "--report", report.string()});
        const GameRun run = RunGame(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::ifstream in(report);
        return json::parse(in);
    }

    TestFolder folder;
};

TEST_F(RestoredLevelTest, TheScoreAndTheCashPileComeBackAfterARestart) {
    // The play loop's sale is over and its three blocks lie in the pile, none collected: the run
    // stops there, between two frames, as a kill would leave the store (every change is saved at
    // once).
    const json before = Run({"--level", "2", "--frames", "420", "--input", HERDLIFT_SOURCE_DIR "/docs/play-loop-input.txt"});
    ASSERT_EQ(before["score"], 3) << before.dump(2);
    ASSERT_EQ(before["cash"]["active"], 3);
    ASSERT_EQ(before["cash"]["collectedGold"], 0);

    const json after = Run({"--frames", "60"});
    EXPECT_EQ(after["levelIndexRaw"], 2);
    EXPECT_EQ(after["score"], 3);
    EXPECT_EQ(after["hud"]["progress"], "Progress: 37%");
    EXPECT_EQ(after["cash"]["active"], 3) << "the pile is back";
    EXPECT_EQ(after["objects"]["free"], 12) << "the herd is back whole";
    EXPECT_EQ(after["objects"]["sold"], 0);

    // Flown over, the restored pile pays as the first one would have.
    const json collected = Run({"--frames", "660", "--input", HERDLIFT_SOURCE_DIR "/docs/round-trip-input.txt"});
    EXPECT_GE(collected["cash"]["collectedGold"].get<int>(), 6);
}

TEST_F(RestoredLevelTest, AnotherLevelStartsFromNothing) {
    const json before = Run({"--level", "2", "--frames", "420", "--input", HERDLIFT_SOURCE_DIR "/docs/play-loop-input.txt"});
    ASSERT_EQ(before["score"], 3) << before.dump(2);
    const json next = Run({"--level", "3", "--frames", "60"});
    EXPECT_EQ(next["score"], 0) << "the saved score was the first farm's";
    EXPECT_EQ(next["cash"]["active"], 0);
}

}  // namespace
