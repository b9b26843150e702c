// The bot plays the shipped game from a first run, through the pointer alone: both tutorial
// levels and the whole first round of the twelve farms. Its recording replays to the same end, and the store it leaves opens
// the game at the level it reached.
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Two tutorial levels and the twelve farms.
constexpr int LEVELS = 14;
// Five seeds took the bot 480 to 520 simulated seconds for them: the third farm needs the beam's
// first upgrade, the eighth's dinosaur its fourth. Twice the slowest is a bound a change of
// balance or of the bot must not break unnoticed.
constexpr double SIMULATED_SECONDS_BOUND = 1050;

class AutoplayTest : public ::testing::Test {
protected:
    // A run of the shipped data on a store of the folder's; returns the report.
    json Run(const std::string& store, std::vector<std::string> arguments, int seed = 5) const {
        arguments.insert(arguments.end(), {"--headless", "--seed", std::to_string(seed)});
        return RunForReport(folder, store, std::move(arguments));
    }

    TestFolder folder;
};

TEST_F(AutoplayTest, FromAFirstRunTheBotFinishesTheTutorialsAndTheTwelveFarmsReplaysAndReopensThere) {
    const fs::path recording = folder / "bot-input.txt";
    const fs::path balance = folder / "balance";
    const json bot = Run("bot", {"--autoplay", "--levels", std::to_string(LEVELS), "--record", recording.string(),
                                 "--balance-report", balance.string()});
    ASSERT_TRUE(bot.is_object());

    EXPECT_EQ(bot["levelIndexRaw"], LEVELS) << "the run ends as the farms come round again";
    EXPECT_LE(bot["seconds"].get<double>(), SIMULATED_SECONDS_BOUND);
    EXPECT_GT(bot["cash"]["collectedGold"].get<int>(), 0) << "it collects the cash of its sales";
    const json& stats = bot["stats"];
    EXPECT_GE(stats["BeamRadius"].get<int>(), 4) << "the eighth farm's dinosaur needs the fourth beam upgrade";
    EXPECT_GE(stats["Speed"].get<int>() + stats["Capacity"].get<int>() + stats["GrabSpeed"].get<int>(), 1);
    const int sold = bot["sales"]["objectsSold"];
    EXPECT_GT(sold, 0);
    EXPECT_LE(sold, bot["lifted"].get<int>()) << "no object is sold twice";

    // The balance report has a row for each level played, each finished, and the charts.
    std::ifstream csv(balance / "levels.csv");
    std::vector<std::string> rows;
    for (std::string line; std::getline(csv, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 1u + LEVELS);
    EXPECT_TRUE(rows[1].starts_with("0,tutorial_1,")) << rows[1];
    EXPECT_TRUE(rows[3].starts_with("2,farm_1,")) << rows[3];
    // Its rows add up to the run's figures: level, name, seconds, grabs, sales, gold earned, gold
    // spent, upgrades bought, ...
    long grabs = 0, sales = 0, earned = 0, spent = 0, upgrades = 0;
    for (std::size_t row = 1; row < rows.size(); ++row) {
        EXPECT_TRUE(rows[row].ends_with(",true")) << rows[row];
        std::istringstream cells(rows[row]);
        std::vector<std::string> cell;
        for (std::string text; std::getline(cells, text, ',');) cell.push_back(text);
        ASSERT_GE(cell.size(), 8u) << rows[row];
        grabs += std::stol(cell[3]);
        sales += std::stol(cell[4]);
        earned += std::stol(cell[5]);
        spent += std::stol(cell[6]);
        upgrades += std::stol(cell[7]);
    }
    EXPECT_EQ(grabs, bot["lifted"].get<long>());
    EXPECT_EQ(sales, bot["sales"]["count"].get<long>());
    EXPECT_EQ(earned, bot["cash"]["collectedGold"].get<long>());
    EXPECT_EQ(earned - spent, bot["gold"].get<long>()) << "from a first run's 0 gold";
    EXPECT_EQ(upgrades, stats["BeamRadius"].get<long>() + stats["Speed"].get<long>() + stats["Capacity"].get<long>() +
                            stats["GrabSpeed"].get<long>());
    EXPECT_TRUE(fs::is_regular_file(balance / "report.html"));

    // The recording alone, on a first run with the same seed, plays the same game.
    const json replay = Run("replay", {"--input", recording.string(), "--frames", bot["frames"].dump()});
    EXPECT_EQ(replay, bot);

    // The next start on the bot's store opens at the level it reached.
    const json reopened = Run("bot", {"--frames", "1"});
    EXPECT_EQ(reopened["levelIndexRaw"], LEVELS);
    EXPECT_EQ(reopened["stats"], stats);
}

// Every level index the command line takes plays like the first: the run's first level stands at
// the world's origin, where a float still tells the saucer's every step (at z = 4e10 it did not
// move at all).
TEST_F(AutoplayTest, FromLevelTwoBillionTheBotPlaysOnAsFromTheFirst) {
    constexpr int START = 2'000'000'000;
    const json bot = Run("far", {"--level", std::to_string(START), "--autoplay", "--levels", "3", "--frames", "36000"});
    ASSERT_TRUE(bot.is_object());
    EXPECT_EQ(bot["levelIndexRaw"], START + 3);
    EXPECT_LT(bot["seconds"].get<double>(), SIMULATED_SECONDS_BOUND);
    const json& position = bot["saucer"]["position"];
    ASSERT_TRUE(position[2].is_number()) << position;
    EXPECT_LT(std::abs(position[2].get<double>()), 100.0) << position;
}

// Forty levels for each of 24 seeds: no game lays the bot a trap it never leaves (it once hovered
// over cash with the saucer still touching the recycling area, where the beam stays drawn in).
// The runs took 565 to 675 simulated seconds; the frame bound ends a stuck run quickly.
class AutoplaySeedsTest : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplaySeedsTest, TheBotFinishesFortyLevels) {
    constexpr int FORTY = 40;
    constexpr int FRAME_BOUND = 60 * 60 * 30;
    const json bot = Run("seed", {"--autoplay", "--levels", std::to_string(FORTY), "--frames",
                                  std::to_string(FRAME_BOUND)},
                        GetParam());
    ASSERT_TRUE(bot.is_object());
    EXPECT_EQ(bot["levelIndexRaw"], FORTY) << "stuck at " << bot["saucer"].dump() << " after " << bot["frames"]
                                           << " frames";
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplaySeedsTest, ::testing::Range(1, 25));

}  // namespace
