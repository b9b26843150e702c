#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace game {

std::variant<LaunchOptions, EarlyExit> ParseCommandLine(int argc, const char* const* argv) {
    LaunchOptions options;
    CLI::App cli{"Herdlift: steer the saucer, lift the herd."};
    cli.add_flag("--headless", options.headless, "Run without a window");
    const CLI::Validator wholeFrames{[](const std::string& text) {
                                         return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos
                                                    ? std::string{}
                                                    : std::string{"expected a whole number of frames, 0 or more"};
                                     },
                                     "N"};
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(wholeFrames);
    cli.add_option("--prefs", options.prefs, "Preferences file (default: the user's data folder)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return EarlyExit{0};
    } catch (const CLI::ParseError& error) {
        std::cerr << "herdlift: " << error.what() << "\n"
                  << "Usage: herdlift [--headless] [--frames N] [--prefs PATH]\n"
                  << "Run 'herdlift --help' for all options.\n";
        return EarlyExit{2};
    }
    return options;
}

}  // namespace game
