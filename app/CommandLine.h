// The command line of the herdlift executable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace game {

struct LaunchOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;        // stop after this many frames
    std::optional<std::filesystem::path> prefs;  // the preferences file; the user's data folder by default
};

// Exit code of a run that ends while the command line is read: 0 after --help, 2 on bad arguments.
struct EarlyExit {
    int code;
};

// Parses the arguments; on bad ones prints the reason and a short usage message to stderr.
std::variant<LaunchOptions, EarlyExit> ParseCommandLine(int argc, const char* const* argv);

}  // namespace game
