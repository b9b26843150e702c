// The promise of headless runs: the same data, seed and input script play the same game, so a
// recorded run can be replayed and a failing run reproduced.
#include "support/ShippedGame.h"
#include "support/WorldHash.h"

#include "game/GameStatsController.h"
#include "game/LevelController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t SEED = 20240611;
constexpr int FRAMES_PER_SECOND = 60;
constexpr int SECONDS = 5;

// From the start at (0, 3, -6) up and right across the first level into the recycling area at
// (6, 0, 5), a turn on the way, and a rest inside the area until it fills.
constexpr const char* STEERING =
    "0.2 press 270 700\n"
    "0.3 move 370 600\n"  // beyond the pad's rim: full speed at 45 degrees
    "1.2 move 310 560\n"  // more up the screen than right
    "2.4 release\n";

// The world and the stored progress after every second of play.
std::vector<std::uint64_t> PlayAndHashEverySecond(std::uint32_t seed) {
    using game::GameStatsController;
    ShippedGame game{seed};
    const platform::InputScript steering = ShippedGame::Script(STEERING);
    std::vector<std::uint64_t> hashes;
    for (int second = 0; second < SECONDS; ++second) {
        game.Play(FRAMES_PER_SECOND, second == 0 ? &steering : nullptr);
        WorldHash hash;
        hash.AddScene(game.GetEngine().GetScene());
        hash.AddStoredInts(
            game.GetEngine().Preferences(),
            {game::LevelController::CURRENT_LEVEL_INDEX_PREFS_KEY, GameStatsController::GOLD_COUNT_PREFS_KEY,
             GameStatsController::BEAM_RADIUS_PREFS_KEY, GameStatsController::SPEED_PREFS_KEY,
             GameStatsController::CAPACITY_PREFS_KEY, GameStatsController::GRAB_SPEED_PREFS_KEY});
        hashes.push_back(hash.Value());
    }
    return hashes;
}

TEST(DeterminismTest, TheSameSeedAndInputPlayTheSameWorldEverySecond) {
    const std::vector<std::uint64_t> first = PlayAndHashEverySecond(SEED);
    EXPECT_EQ(PlayAndHashEverySecond(SEED), first);
    // The hash sees the play: the saucer is somewhere else every second while it flies.
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
}

}  // namespace
