// The bot plays the shipped game from a first run, through the pointer alone: both tutorial
// levels and three farms. Its recording replays to the same end, and the store it leaves opens
// the game at the level it reached.
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Two tutorial levels and the three farms.
constexpr int LEVELS = 5;
// Ten seeds took the bot 83 to 121 simulated seconds for them: the first farm's cargo buys an
// upgrade, and the third farm needs the beam's first upgrade. Twice the slowest is a bound a
// change of balance or of the bot must not break unnoticed.
constexpr double SIMULATED_SECONDS_BOUND = 240;

class AutoplayTest : public ::testing::Test {
protected:
    // A run of the shipped data on a store of the folder's; returns the report.
    json Run(const std::string& store, std::vector<std::string> arguments) const {
        const fs::path report = folder / (store + "-report.json");
        arguments.insert(arguments.end(), {"--headless", "--data", HERDLIFT_SOURCE_DIR "/data", "--prefs",
                                           (folder / (store + ".sqlite3")).string(), "--seed", "5", "--report",
                                           report.string()});
        const GameRun run = RunGame(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::ifstream in(report);
        return json::parse(in, nullptr, false);
    }

    TestFolder folder;
};

TEST_F(AutoplayTest, FromAFirstRunTheBotFinishesTheTutorialsAndThreeFarmsReplaysAndReopensThere) {
    const fs::path recording = folder / "bot-input.txt";
    const json bot = Run("bot", {"--autoplay", "--levels", std::to_string(LEVELS), "--record", recording.string()});
    ASSERT_TRUE(bot.is_object());

    EXPECT_EQ(bot["levelIndexRaw"], LEVELS) << "the run ends as the sixth level begins";
    EXPECT_LE(bot["seconds"].get<double>(), SIMULATED_SECONDS_BOUND);
    EXPECT_GT(bot["cash"]["collectedGold"].get<int>(), 0) << "it collects the cash of its sales";
    const json& stats = bot["stats"];
    EXPECT_GE(stats["BeamRadius"].get<int>(), 1) << "the third farm's dogs need the first beam upgrade";
    EXPECT_GE(stats["Speed"].get<int>() + stats["Capacity"].get<int>() + stats["GrabSpeed"].get<int>(), 1);
    const int sold = bot["sales"]["objectsSold"];
    EXPECT_GT(sold, 0);
    EXPECT_LE(sold, bot["lifted"].get<int>()) << "no object is sold twice";

    // The recording alone, on a first run with the same seed, plays the same game.
    const json replay = Run("replay", {"--input", recording.string(), "--frames", bot["frames"].dump()});
    EXPECT_EQ(replay, bot);

    // The next start on the bot's store opens at the level it reached.
    const json reopened = Run("bot", {"--frames", "1"});
    EXPECT_EQ(reopened["levelIndexRaw"], LEVELS);
    EXPECT_EQ(reopened["stats"], stats);
}

}  // namespace
