// The balance report of an autoplay run: what each level took (time, grabs, sales, gold, upgrades)
// as levels.csv, and the course of the run as charts (gold, seconds per level, stat levels), each
// its own SVG file and all of them in one self-contained report.html that any browser opens and
// prints.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One level of an autoplay run, a row of levels.csv.
struct BalanceLevel {
    std::int32_t levelIndexRaw = 0;  // 0 and 1 are the tutorial levels
    std::string name;                // the level's object name, e.g. "tutorial_1", "farm_2"
    double startSeconds = 0;         // game time at which the level began, from the run's start
    double seconds = 0;              // how long it was played
    std::int32_t grabs = 0;          // objects that reached the saucer while it was played
    std::int32_t sales = 0;          // sales finished while it was played
    std::int64_t goldEarned = 0;     // gold gained while it was played
    std::int64_t goldSpent = 0;      // gold spent on upgrades while it was played (positive)
    std::int32_t upgradesBought = 0;
    std::array<std::int32_t, 4> statLevels{};  // at its end, in GameStatType order
    bool finished = false;                     // false for the level the run ended in before it was left
};

// The state of the run at one moment (the recorder takes one a simulated second, and one at each
// level change and at the end).
struct BalanceSample {
    double seconds = 0;
    std::int32_t levelIndexRaw = 0;
    std::int64_t gold = 0;
    std::array<std::int32_t, 4> statLevels{};
};

struct BalanceLog {
    std::vector<BalanceLevel> levels;
    std::vector<BalanceSample> samples;  // in time order
};

// Writes FOLDER/levels.csv, FOLDER/report.html and each chart on its own as FOLDER/gold.svg,
// FOLDER/seconds-per-level.svg, FOLDER/stats.svg, creating FOLDER (and its parents) if missing.
// The five are replaced together or not at all, and a folder that holds other files is refused
// (platform::WriteWholeFolder). Nothing when all were written, otherwise why not, naming the file
// or folder.
std::optional<std::string> WriteBalanceReport(const std::filesystem::path& folder, const BalanceLog& log);

}  // namespace game
