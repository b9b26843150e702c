// The play loop as the README shows it, started at the first looping level with no progress:
// docs/play-loop-input.txt lifts three animals and sells them at the recycler;
// docs/round-trip-input.txt goes on to collect the cash and buy the cheapest upgrade.
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

using nlohmann::json;

json Play(const char* script, int frames) {
    const TestFolder folder;
    return RunForReport(folder, "prefs",
                        {"--headless", "--level", "2", "--frames", std::to_string(frames), "--input",
                         std::string(HERDLIFT_SOURCE_DIR "/docs/") + script});
}

TEST(PlayLoopScriptTest, LiftsThreeAnimalsAndSellsThemAtTheRecycler) {
    const json result = Play("play-loop-input.txt", 660);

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

TEST(PlayLoopScriptTest, CollectsTheCashOfTheSaleAndBuysTheCheapestUpgrade) {
    const json result = Play("round-trip-input.txt", 960);
    const json& hud = result["hud"];
    ASSERT_EQ(result["sales"]["count"], 1) << result.dump(2);
    const int paid = result["cash"]["collectedGold"];
    EXPECT_GT(paid, 0);
    EXPECT_EQ(result["cash"]["collectedBlocks"], result["sales"]["objectsSold"]) << "a block an animal";
    EXPECT_EQ(result["cash"]["active"], 0) << "the whole pile collected";
    EXPECT_LE(paid, result["sales"]["valueSold"].get<double>());

    EXPECT_EQ(hud["upgradePanelShown"], true);
    EXPECT_EQ(result["stats"], (json{{"BeamRadius", 0}, {"Speed", 0}, {"Capacity", 0}, {"GrabSpeed", 1}}))
        << "the grab speed was the cheapest";
    const int price = 15;  // tables/grab_speed_2.json, level 1
    EXPECT_EQ(result["gold"], paid - price) << "the gold spent";
    EXPECT_EQ(hud["gold"], std::to_string(paid - price));
    EXPECT_EQ(hud["grabSpeed"], "Grab Speed: 1.25") << "the new value on the HUD";
    EXPECT_EQ(hud["GrabSpeed"], (json{{"level", "LVL 2"}, {"price", "60"}, {"clickable", false}}));
    EXPECT_EQ(hud["Speed"], (json{{"level", "LVL 1"}, {"price", "20"}, {"clickable", false}}));
    EXPECT_EQ(hud["progress"], "Progress: 60%");
}

}  // namespace
