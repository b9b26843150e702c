// The play loop as the README shows it, started at the first looping level with no progress:
// docs/play-loop-input.txt lifts three animals and sells them at the recycler;
// docs/round-trip-input.txt goes on to collect the cash and buy the cheapest upgrade.
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using nlohmann::json;

// Each call makes its own TestFolder, so two calls share no progress. A script beginning with "/"
// is used as the path it is; other names are looked up in docs/.
json Play(const std::string& script, int frames) {
    const TestFolder folder;
    return RunForReport(folder, "prefs",
                        {"--headless", "--level", "2", "--frames", std::to_string(frames), "--input",
                         script.starts_with("/") ? script : std::string(HERDLIFT_SOURCE_DIR "/docs/") + script});
}

TEST(PlayLoopScriptTest, LiftsThreeAnimalsAndSellsThemAtTheRecycler) {
    const json result = Play("play-loop-input.txt", 660);

    EXPECT_EQ(result["levelIndexRaw"], 2);
    EXPECT_EQ(result["sales"]["count"], 1) << result.dump(2);
    // At least three, not exactly: the checks below compare with objectsSold, so a fourth animal
    // caught by the beam would not break them.
    EXPECT_GE(result["sales"]["objectsSold"].get<int>(), 3);
    EXPECT_GT(result["sales"]["valueSold"].get<double>(), 0);
    EXPECT_EQ(result["objects"]["sold"], result["sales"]["objectsSold"]);
    EXPECT_EQ(result["objects"]["charging"], 0);
    EXPECT_EQ(result["objects"]["lifting"], 0);
    EXPECT_EQ(result["cargo"]["count"], 0) << "the sale empties the cargo";
    EXPECT_EQ(result["score"], result["sales"]["objectsSold"]) << "each animal sold is a level point";
}

TEST(PlayLoopScriptTest, CollectsTheCashOfTheSaleAndBuysTheCheapestUpgrade) {
    const json result = Play("round-trip-input.txt", 960);
    const json& hud = result["hud"];
    // The amounts below mean nothing without the sale, so a missing one ends the test here with
    // the whole report.
    ASSERT_EQ(result["sales"]["count"], 1) << result.dump(2);
    const int paid = result["cash"]["collectedGold"];
    EXPECT_GT(paid, 0);
    EXPECT_EQ(result["cash"]["collectedBlocks"], result["sales"]["objectsSold"]) << "a block an animal";
    EXPECT_EQ(result["cash"]["active"], 0) << "the whole pile collected";
    EXPECT_LE(paid, result["sales"]["valueSold"].get<double>());

    EXPECT_EQ(hud["upgradePanelShown"], true);
    // The whole object is compared, so a second purchase fails the test just as a missing one
    // does.
    EXPECT_EQ(result["stats"], (json{{"BeamRadius", 0}, {"Speed", 0}, {"Capacity", 0}, {"GrabSpeed", 1}}))
        << "grab speed, one of the two cheapest";
    const int price = 6;  // tables/grab_speed.json, level 1
    EXPECT_EQ(result["gold"], paid - price) << "the gold spent";
    EXPECT_EQ(hud["gold"], std::to_string(paid - price));
    EXPECT_EQ(hud["grabSpeed"], "Grab Speed: 1.15") << "the new value on the HUD";
    // The badge shows the stat plus one: GrabSpeed 1 reads "LVL 2", with the next price, 15.
    // Neither card is clickable, as the gold left covers neither 15 nor 6.
    EXPECT_EQ(hud["GrabSpeed"], (json{{"level", "LVL 2"}, {"price", "15"}, {"clickable", false}, {"shaking", false}}));
    EXPECT_EQ(hud["Speed"], (json{{"level", "LVL 1"}, {"price", "6"}, {"clickable", false}, {"shaking", false}}));
    EXPECT_EQ(hud["progress"], "Progress: 37%");
}

// With the gold spent, a tap on the speed card (6 gold) is refused: the card shakes, the panel says
// why, and nothing is bought.
TEST(PlayLoopScriptTest, ATapOnACardTheGoldDoesNotCoverShakesItAndSaysNotEnoughGold) {
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("herdlift-refused-" + std::to_string(::getpid()) + ".txt");
    {
        // The inner block closes both streams, so the script is complete on disk before the game
        // reads it.
        std::ifstream trip(HERDLIFT_SOURCE_DIR "/docs/round-trip-input.txt");
        std::ofstream out(script);
        out << trip.rdbuf() << "10.80 press 208 706\n10.85 release\n";
    }
    // At 60 frames a second the press falls at frame 648 and the release at 651, so a run of 660
    // frames ends while the card still shakes.
    const json result = Play(script.string(), 660);
    const json& hud = result["hud"];
    EXPECT_EQ(result["gold"], 0);
    EXPECT_EQ(result["stats"]["Speed"], 0) << "nothing bought";
    EXPECT_EQ(hud["refusal"], "Not enough gold") << hud.dump(2);
    EXPECT_EQ(hud["Speed"]["shaking"], true);
    EXPECT_EQ(hud["GrabSpeed"]["shaking"], false) << "only the card tapped";

    // This plays the script again from the start, to about 2.5 seconds after the release.
    const json later = Play(script.string(), 800);
    EXPECT_EQ(later["hud"]["refusal"], nullptr) << "the words go after a moment";
    EXPECT_EQ(later["hud"]["Speed"]["shaking"], false);
    // The checks above are EXPECTs, which do not return, so a failed one still lets the file be
    // removed.
    std::filesystem::remove(script);
}

}  // namespace
