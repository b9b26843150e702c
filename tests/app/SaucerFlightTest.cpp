#include "support/RunGame.h"
#include "support/TestFolder.h"

#include "platform/io/PreferencesStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The shipped data: the saucer starts at (0, 3, -6) in the first tutorial level, whose walls
// stand at z = -10 (0.4 thick) and x = +-10; its base speed is 6 units a second and its collider
// a ball of radius 1.2. The joystick's pad has a radius of 75 pixels on the 540x960 screen.
constexpr double BASE_SPEED = 6;
constexpr double SPEED_AT_LEVEL_2 = 1.14;  // tables/speed.json
constexpr double START_Z = -6;

class SaucerFlightTest : public testing::Test {
protected:
    SaucerFlightTest() {
        // Speed bought twice in an earlier run.
        platform::OpenPreferencesFile(folder / "prefs.sqlite3")->SetInt("Speed", 2);
    }

    // Plays the input script and returns the run report.
    json Fly(const std::string& script, int frames) {
        const fs::path input = folder / "input.txt";
        std::ofstream(input) << script;
        return RunForReport(folder, "prefs", {"--headless", "--frames", std::to_string(frames), "--input", input.string()});
    }

    TestFolder folder;
};

// Events reach the game in the first frame (of 1/60 s) whose time reaches them; the stick moves
// the saucer in every physics step (of 1/50 s) after that frame, up to and including the steps of
// the frame that delivers the release. Moving at 0.31 s (frame 19, 15 steps done) and releasing at
// 1.31 s (frame 79, 65 steps done) holds the stick for 50 steps: one second.
constexpr const char* ONE_SECOND_UP_AND_RIGHT =
    "0.2 press 270 800\n"
    "0.31 move 420 650\n"  // 150 pixels right and up: beyond the rim, so full deflection at 45 degrees
    "1.31 release\n";

TEST_F(SaucerFlightTest, ADragFliesTheUpgradedSpeedAlongTheStickAndTheReleaseStopsAtOnce) {
    const json report = Fly(ONE_SECOND_UP_AND_RIGHT, 150);  // well past the release
    const double distance = BASE_SPEED * SPEED_AT_LEVEL_2 * 1.0;
    const json& position = report["saucer"]["position"];
    EXPECT_NEAR(position[0].get<double>(), distance * std::sqrt(0.5), 1e-3) << report.dump();
    EXPECT_NEAR(position[1].get<double>(), 3, 1e-3);
    EXPECT_NEAR(position[2].get<double>(), START_Z + distance * std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(report["saucer"]["yaw"].get<double>(), 45, 1e-3);
    EXPECT_EQ(report["cargo"], (json{{"count", 0}, {"capacity", 3}, {"reserved", 0}}));
}

TEST_F(SaucerFlightTest, FlyingAtAWallStopsAtTheWall) {
    // Straight down the screen for a second: 7.8 units toward -z, but the wall's face is 3.8 away.
    const json report = Fly("0.2 press 270 700\n0.31 move 270 900\n1.31 release\n", 150);
    const json& position = report["saucer"]["position"];
    const double stop = -10 + 0.2 + 1.2;
    EXPECT_NEAR(position[2].get<double>(), stop, 0.02) << report.dump();
    EXPECT_NEAR(position[0].get<double>(), 0, 1e-3);
    EXPECT_NEAR(position[1].get<double>(), 3, 1e-3);
    EXPECT_NEAR(report["saucer"]["yaw"].get<double>(), 180, 1e-3);
}

}  // namespace
