#include "app/CommandLine.h"

#include "platform/core/DeveloperCommands.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <utility>

namespace game {
namespace {

// "540x960" into its two numbers, each from 1 to 8192.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    int width = 0;
    int height = 0;
    char separator = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3 || separator != 'x')
        return std::nullopt;
    if (width < 1 || height < 1 || width > 8192 || height > 8192) return std::nullopt;
    return std::pair{width, height};
}

constexpr const char* USAGE =
    "Usage: herdlift [--headless] [--frames N] [--prefs PATH] [--data DIR] [--validate]\n"
    "                [--command NAME]... [--report FILE] [--seed N] [--input FILE]\n"
    "                [--window WxH] [--screenshot FILE.png]\n"
    "Run 'herdlift --help' for all options.\n";

}  // namespace

std::variant<LaunchOptions, EarlyExit> ParseCommandLine(int argc, const char* const* argv) {
    LaunchOptions options;
    options.data = HERDLIFT_DEFAULT_DATA_DIR;
    CLI::App cli{"Herdlift: steer the saucer, lift the herd."};
    const CLI::Validator wholeFrames{[](const std::string& text) {
                                         return !text.empty() &&
                                                        text.find_first_not_of("0123456789") == std::string::npos
                                                    ? std::string{}
                                                    : std::string{"expected a whole number of frames, 0 or more"};
                                     },
                                     "N"};
    const std::vector<std::string> commandNames = platform::DeveloperCommands::Names();
    const CLI::Validator knownCommand{
        [&commandNames](const std::string& name) {
            if (std::find(commandNames.begin(), commandNames.end(), name) != commandNames.end()) return std::string{};
            return fmt::format("unknown developer command '{0}'; known: {1}", name, fmt::join(commandNames, ", "));
        },
        "NAME"};
    cli.add_flag("--headless", options.headless, "Run without a window");
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(wholeFrames);
    cli.add_option("--prefs", options.prefs, "Preferences file (default: the user's data folder)");
    cli.add_option("--data", options.data, "Data folder the game runs on (default: the game's data/)");
    cli.add_flag("--validate", options.validate, "Check the data folder, print what is wrong and exit (0: valid)");
    cli.add_option("--command", options.commands, "Run a developer command after start-up (repeatable)")
        ->check(knownCommand)
        ->expected(1)
        ->take_all();
    cli.add_option("--report", options.report, "Write a JSON summary of the run to FILE when it ends");
    cli.add_option("--input", options.input,
                   "Play the pointer and key events of FILE, one a line: 'T press X Y', 'T move X Y', 'T release', "
                   "'T key NAME' (T in seconds from the start, X and Y in pixels of the 540x960 screen)");
    cli.add_option("--seed", options.seed, "Seed of the global random source, 0 to 4294967295 (default: a fixed one)");
    std::string window;
    cli.add_option("--window", window, "Size of the window (and of a screenshot) in pixels (default: 540x960)")
        ->check(CLI::Validator{[](const std::string& text) {
                                   return ParseWindowSize(text) ? std::string{}
                                                                : std::string{"expected WIDTHxHEIGHT, such as 540x960"};
                               },
                               "WxH"});
    cli.add_option("--screenshot", options.screenshot,
                   "Run headless and write the last frame (--frames N, default 1) as a PNG to FILE; needs no display");

    try {
        cli.parse(argc, argv);
        if (const auto size = ParseWindowSize(window)) {
            options.windowWidth = size->first;
            options.windowHeight = size->second;
        }
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return EarlyExit{0};
    } catch (const CLI::ParseError& error) {
        std::cerr << "herdlift: " << error.what() << "\n" << USAGE;
        return EarlyExit{2};
    }
    return options;
}

}  // namespace game
