#include "app/CommandLine.h"

#include "platform/core/DeveloperCommands.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <iostream>

namespace game {
namespace {

constexpr const char* USAGE =
    "Usage: herdlift [--headless] [--frames N] [--prefs PATH] [--data DIR] [--validate]\n"
    "                [--command NAME]... [--report FILE] [--seed N] [--input FILE]\n"
    "Run 'herdlift --help' for all options.\n";

}  // namespace

std::variant<LaunchOptions, EarlyExit> ParseCommandLine(int argc, const char* const* argv) {
    LaunchOptions options;
    options.data = HERDLIFT_DEFAULT_DATA_DIR;
    CLI::App cli{"Herdlift: steer the saucer, lift the herd."};
    const CLI::Validator wholeFrames{[](const std::string& text) {
                                         return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos
                                                    ? std::string{}
                                                    : std::string{"expected a whole number of frames, 0 or more"};
                                     },
                                     "N"};
    const std::vector<std::string> commandNames = platform::DeveloperCommands::Names();
    const CLI::Validator knownCommand{[&commandNames](const std::string& name) {
                                          if (std::find(commandNames.begin(), commandNames.end(), name) != commandNames.end())
                                              return std::string{};
                                          return fmt::format("unknown developer command '{0}'; known: {1}", name,
                                                             fmt::join(commandNames, ", "));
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

    try {
        cli.parse(argc, argv);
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
