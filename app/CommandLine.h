// The command line of the herdlift executable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace game {

// Over a year of game time at 60 frames a second, and still a count every clock and counter of a
// run keeps exactly.
inline constexpr std::int64_t MAX_FRAMES = std::numeric_limits<std::int32_t>::max();

struct LaunchOptions {
    bool headless = false;
    bool validate = false;                        // check the data folder and exit
    std::optional<std::int64_t> frames;           // stop after this many frames
    std::optional<std::int32_t> level;            // start at this raw level index, stored as if reached in play
    std::optional<std::filesystem::path> prefs;   // the preferences file; the user's data folder by default
    std::filesystem::path data;                   // the data folder the game runs on
    std::string scene;                            // the scene to start, a file of the data folder
    std::vector<std::string> commands;            // developer commands to run after start-up
    std::optional<std::filesystem::path> report;  // where to write the run report
    std::optional<std::filesystem::path> input;   // pointer and key events to play, one a line
    std::optional<std::filesystem::path> record;  // where to write the run's pointer and key events
    std::optional<std::uint32_t> seed;            // seed of the global random source; a fixed one by default
    int windowWidth = 540;                        // the window's (or the screenshot's) size in pixels
    int windowHeight = 960;
    std::optional<std::filesystem::path> screenshot;  // draw the last frame offscreen into this PNG
    bool autoplay = false;                            // a bot plays through the pointer
    std::optional<std::int32_t> levels;               // autoplay: stop once the bot has finished this many levels
    std::optional<std::filesystem::path> balanceReport;  // autoplay: write levels.csv and report.html here
    bool mute = false;                                   // no effects and no music this run; the settings stay
};

// Exit code of a run that ends while the command line is read: 0 after --help, 2 on bad arguments.
struct EarlyExit {
    int code;
};

// Parses the arguments; on bad ones prints the reason and a short usage message to stderr.
std::variant<LaunchOptions, EarlyExit> ParseCommandLine(int argc, const char* const* argv);

}  // namespace game
