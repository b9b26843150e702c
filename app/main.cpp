// The herdlift executable: reads the command line and the data, opens the preferences store,
// loads the main scene and runs frames: in a window, headless, or headless into a screenshot.

#include "app/Autoplay.h"
#include "app/BalanceRecorder.h"
#include "app/CommandLine.h"
#include "app/GameData.h"
#include "app/RunReport.h"
#include "app/StartClock.h"
#include "platform/app/BrowserPage.h"
#include "platform/app/DeveloperOverlay.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/InputRecorder.h"
#include "platform/app/ScreenshotRunner.h"
#include "platform/app/StopSignals.h"
#include "platform/app/WindowRunner.h"
#include "platform/core/DeveloperCommands.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/io/WholeFile.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace {

// A file the run is asked for that cannot be written is refused before the run, not after it.
bool OutputsCanBeWritten(const game::LaunchOptions& options) {
    bool fine = true;
    for (const auto* file : {&options.screenshot, &options.report, &options.record}) {
        if (!*file) continue;
        if (const auto problem = platform::CheckWholeFileTarget(**file)) {
            std::cerr << "herdlift: " << *problem << "\n";
            fine = false;
        }
    }
    return fine;
}

// What a run keeps from start to end, in one object on the heap: in a browser the page calls
// every frame itself, after main's stack has been unwound.
struct Run {
    explicit Run(game::LaunchOptions launch) : options(std::move(launch)) {}

    game::LaunchOptions options;
    std::optional<platform::OffscreenStart> offscreen;
    std::unique_ptr<platform::AssetLibrary> library;
    std::optional<platform::InputScript> input;
    std::optional<platform::Engine> engine;
    platform::RunHooks hooks;
    std::optional<game::Autoplay> bot;
    std::optional<game::BalanceRecorder> balance;
    std::optional<platform::InputRecorder> recorder;
    std::optional<platform::DeveloperOverlay> developerPanel;
};

}  // namespace

int main(int argc, char** argv) {
    platform::CatchStopSignals();
    const auto parsed = game::ParseCommandLine(argc, argv);
    if (const auto* early = std::get_if<game::EarlyExit>(&parsed)) return early->code;
    const auto run = std::make_unique<Run>(std::get<game::LaunchOptions>(parsed));
    const game::LaunchOptions& options = run->options;
    if (!OutputsCanBeWritten(options)) return 1;
    // A screenshot's OpenGL starts on a thread of its own while the data loads and the scene builds.
    if (options.screenshot) run->offscreen.emplace(platform::WindowSize{options.windowWidth, options.windowHeight});

    platform::DataReport dataReport;
    run->library = game::LoadGameData(options.data, dataReport, options.scene);
    if (!dataReport.Ok()) {
        std::cerr << dataReport.ToString() << dataReport.Errors().size()
                  << (options.validate ? " problem(s) in the data.\n"
                                       : " problem(s) in the data; the game does not start.\n");
        return 1;
    }
    if (options.validate) {
        std::cout << "The data in " << options.data.generic_string() << " is valid.\n";
        return 0;
    }

    if (options.input) {
        auto loaded = platform::InputScript::Load(*options.input);
        if (const auto* error = std::get_if<platform::InputScriptError>(&loaded)) {
            std::cerr << error->message << "\nThe input script has a problem; the game does not start.\n";
            return 1;
        }
        run->input = std::move(std::get<platform::InputScript>(loaded));
    }

    std::unique_ptr<platform::PreferencesStore> store;
    try {
        store = platform::OpenPreferencesFile(options.prefs.value_or(platform::DefaultPreferencesPath()));
    } catch (const platform::PreferencesFileRefused& refused) {
        std::cerr << "herdlift: " << refused.what() << "\nThe game does not start.\n";
        return 1;
    }
    platform::Engine& engine = run->engine.emplace(std::move(store));
    if (options.level) game::StoreLevelIndex(engine, *options.level);
    engine.GetAudio().SetMuted(options.mute);
    game::LoadMainScene(*run->library, engine, options.seed, options.scene);
    // A browser's page reads the run report of the game as it stands (the page's tests do).
    platform::ShowToPage([&engine] {
        return game::RunReportText({engine.GetTime().frameCount, engine.GetTime().time, 0});
    });

    platform::RunHooks& hooks = run->hooks;
    // Developer commands run once start-up is over, that is after the first frame.
    hooks.afterFirstFrame = [&options] {
        platform::Log::Info("First frame after {0:.1f} ms", game::MillisecondsSinceStart());
        for (const auto& command : options.commands) platform::DeveloperCommands::Run(command);
    };
    auto& bot = run->bot;
    auto& balance = run->balance;
    if (options.autoplay) {
        bot.emplace(engine);
        if (options.balanceReport) balance.emplace(engine);
        hooks.beforeEachFrame = [&bot, &balance, &options] {
            if (balance) balance->Observe();
            if (options.levels && bot->FinishedLevels() >= *options.levels) return false;
            bot->BeforeFrame();
            return true;
        };
    }
    const platform::InputScript* script = run->input ? &*run->input : nullptr;
    auto& recorder = run->recorder;
    if (options.record) recorder.emplace(engine);
    const platform::WindowSize size{options.windowWidth, options.windowHeight};
    const std::atomic<bool>& stopRequested = platform::StopRequested();
    platform::RunSummary summary;
    // Each file the run was asked for is written even when another cannot be.
    bool written = true;
    if (options.screenshot) {
        const auto shot = platform::RunScreenshot(engine,
                                                  {*options.screenshot, size, options.frames.value_or(1), &stopRequested},
                                                  *run->offscreen, hooks, script);
        if (!shot.error.empty()) {
            std::cerr << "herdlift: no screenshot: " << shot.error << "\n";
            written = false;
        }
        summary = shot.summary;
    } else if (options.headless) {
        // A bot's run to a level count ends by itself: its frames run back to back, as a counted run's do.
        const bool endsByItself = options.autoplay && options.levels;
        const auto frames = options.frames || !endsByItself ? options.frames : game::MAX_FRAMES;
        summary = platform::RunHeadless(engine, frames, stopRequested, hooks, script);
    } else {
        const auto result = platform::RunWindow(engine, size, options.frames, stopRequested, hooks, script,
                                                &run->developerPanel.emplace(engine));
        if (!result.error.empty()) {
            std::cerr << result.error << "\n";
            return 1;
        }
        summary = result.summary;
    }
    if (const int signal = platform::StopSignal())
        platform::Log::Info("Stopped by {0}", signal == SIGINT ? "SIGINT" : "SIGTERM");
    platform::Log::Info("Ran {0} frames: {1:.3f} s simulated, {2:.3f} s wall time", summary.frames,
                        summary.simulatedSeconds, summary.wallSeconds);
    if (recorder) {
        if (const auto problem = recorder->Write(*options.record)) {
            platform::Log::Error("No recording: {0}", *problem);
            written = false;
        }
    }
    if (options.report && !game::WriteRunReport(*options.report, summary)) written = false;
    if (balance) {
        balance->Observe();  // the last frame
        if (const auto problem = game::WriteBalanceReport(*options.balanceReport, balance->Log())) {
            platform::Log::Error("No balance report: {0}", *problem);
            written = false;
        }
    }
    return written ? 0 : 1;
}
