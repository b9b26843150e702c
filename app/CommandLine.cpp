#include "app/CommandLine.h"

#include "app/GameData.h"
#include "platform/core/DeveloperCommands.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace game {
namespace {

constexpr int MAX_WINDOW_SIDE = 8192;
// The stored level index is an int32 that only grows.
constexpr std::int32_t MAX_LEVEL_INDEX = std::numeric_limits<std::int32_t>::max();

// The whole text as a number from `least` to `most`; nothing for anything else, a sign, spaces or
// a number too big for the type included.
template <class T>
std::optional<T> WholeNumber(std::string_view text, T least, T most) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a minus for a signed type: "-0" would pass as 0.
    if (text.empty() || text.front() == '-' || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    if (value < least || value > most) return std::nullopt;
    return value;
}

// An option's check: a whole number from 0 to `most`, else why not.
template <class T>
CLI::Validator WholeNumberOption(T most, const char* what) {
    // A CLI11 validator accepts a text by returning an empty string and refuses it by returning
    // the message. The lambda keeps only the pointer `what`, so the text behind it must outlive
    // the validator, as a string literal does.
    return CLI::Validator{[most, what](const std::string& text) {
                              return WholeNumber<T>(text, 0, most)
                                         ? std::string{}
                                         : fmt::format("expected {0} from 0 to {1}", what, most);
                          },
                          "N"};
}

// "540x960" into its two numbers, each from 1 to MAX_WINDOW_SIDE.
std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text) {
    // Splits at the first x, so "540x960x2" leaves "960x2" as the height, which WholeNumber
    // refuses. An empty side, as in "540x", is refused the same way.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = WholeNumber(text.substr(0, x), 1, MAX_WINDOW_SIDE);
    const auto height = WholeNumber(text.substr(x + 1), 1, MAX_WINDOW_SIDE);
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

constexpr const char* USAGE =
    "Usage: herdlift [--headless] [--frames N] [--level N] [--prefs PATH] [--data DIR] [--scene FILE]\n"
    "                [--validate] [--command NAME]... [--report FILE] [--seed N] [--input FILE]\n"
    "                [--record FILE] [--window WxH] [--screenshot FILE.png]\n"
    "                [--autoplay [--levels N] [--balance-report DIR]] [--mute]\n"
    "Run 'herdlift --help' for all options.\n";

}  // namespace

std::variant<LaunchOptions, EarlyExit> ParseCommandLine(int argc, const char* const* argv) {
    LaunchOptions options;
    options.data = HERDLIFT_DEFAULT_DATA_DIR;
    options.scene = MAIN_SCENE_FILE;
    CLI::App cli{"Herdlift: steer the saucer, lift the herd."};
    const CLI::Validator wholeFrames = WholeNumberOption<std::int64_t>(MAX_FRAMES, "a whole number of frames");
    const CLI::Validator levelIndex = WholeNumberOption<std::int32_t>(MAX_LEVEL_INDEX, "a level index");
    const CLI::Validator path{
        [](const std::string& text) { return text.empty() ? std::string{"expected a path, not an empty text"} : ""; },
        "PATH"};
    const std::vector<std::string> commandNames = platform::DeveloperCommands::Names();
    const CLI::Validator knownCommand{
        [&commandNames](const std::string& name) {
            if (std::find(commandNames.begin(), commandNames.end(), name) != commandNames.end()) return std::string{};
            return fmt::format("unknown developer command '{0}'; known: {1}", name, fmt::join(commandNames, ", "));
        },
        "NAME"};
    cli.add_flag("--headless", options.headless, "Run without a window");
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(wholeFrames);
    cli.add_option("--level", options.level,
                   "Start at level N (0: the first tutorial level), stored as if reached in play")
        ->check(levelIndex);
    cli.add_option("--prefs", options.prefs, "Preferences file (default: the user's data folder)")->check(path);
    cli.add_option("--data", options.data, "Data folder the game runs on (default: the game's data/)")->check(path);
    cli.add_option("--scene", options.scene,
                   "Scene of the data folder to start instead of the game's main.json, e.g. demos/designer.json")
        ->check(path);
    cli.add_flag("--validate", options.validate, "Check the data folder, print what is wrong and exit (0: valid)");
    cli.add_option("--command", options.commands, "Run a developer command after start-up (repeatable)")
        ->check(knownCommand)
        ->expected(1)
        ->take_all();
    cli.add_option("--report", options.report, "Write a JSON summary of the run to FILE when it ends")->check(path);
    cli.add_option("--input", options.input,
                   "Play the pointer and key events of FILE, one a line: 'T press X Y', 'T move X Y', 'T release', "
                   "'T key NAME' (T in seconds from the start, X and Y in pixels of the 540x960 screen)")
        ->check(path);
    cli.add_option("--record", options.record,
                   "Write every pointer and key event of the run to FILE when it ends, as an input script that "
                   "--input plays again frame for frame on the same start (data, preferences, seed)")
        ->check(path);
    cli.add_option("--seed", options.seed, "Seed of the global random source, 0 to 4294967295 (default: a fixed one)")
        ->check(WholeNumberOption<std::uint32_t>(std::numeric_limits<std::uint32_t>::max(), "a seed"));
    std::string window;
    cli.add_option("--window", window, "Size of the window (and of a screenshot) in pixels (default: 540x960)")
        ->check(CLI::Validator{
            [](const std::string& text) {
                return ParseWindowSize(text)
                           ? std::string{}
                           : fmt::format("expected WIDTHxHEIGHT, each from 1 to {0}, such as 540x960", MAX_WINDOW_SIDE);
            },
            "WxH"});
    cli.add_option("--screenshot", options.screenshot,
                   "Run headless and write the last frame (--frames N, default 1) as a PNG to FILE; needs no display")
        ->check(path);

    CLI::Option* autoplay =
        cli.add_flag("--autoplay", options.autoplay,
                     "Let a bot play through the pointer, as a finger would: it grabs, sells, collects the cash, buys "
                     "the cheapest upgrade and flies on; headless or in the window");
    // Both would drive the one pointer.
    autoplay->excludes(cli.get_option("--input"));
    cli.add_option("--levels", options.levels, "With --autoplay: stop once the bot has finished N levels")
        ->check(WholeNumberOption<std::int32_t>(MAX_LEVEL_INDEX, "a number of levels"))
        ->needs(autoplay);
    cli.add_option("--balance-report", options.balanceReport,
                   "With --autoplay: write DIR/levels.csv (per level: seconds, grabs, sales, gold earned and spent, "
                   "upgrades, stat levels) and DIR/report.html (charts of gold, seconds per level and stat levels) "
                   "when the run ends")
        ->check(path)
        ->needs(autoplay);
    cli.add_flag("--mute", options.mute, "Start silent (no effects, no music) without changing the saved settings");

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
