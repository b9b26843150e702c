// The herdlift executable: reads the command line and the data, opens the preferences store,
// loads the main scene and runs frames: in a window, headless, or headless into a screenshot.

#include "app/Autoplay.h"
#include "app/BalanceRecorder.h"
#include "app/CommandLine.h"
#include "app/GameData.h"
#include "app/RunReport.h"
#include "app/StartClock.h"
#include "platform/app/DeveloperOverlay.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/InputRecorder.h"
#include "platform/app/ScreenshotRunner.h"
#include "platform/app/WindowRunner.h"
#include "platform/core/DeveloperCommands.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <optional>
#include <utility>
#include <variant>

namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) { stopRequested.store(true); }

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = game::ParseCommandLine(argc, argv);
    if (const auto* early = std::get_if<game::EarlyExit>(&parsed)) return early->code;
    const auto& options = std::get<game::LaunchOptions>(parsed);
    // A screenshot's OpenGL starts on a thread of its own while the data loads and the scene builds.
    std::optional<platform::OffscreenStart> offscreen;
    if (options.screenshot) offscreen.emplace(platform::WindowSize{options.windowWidth, options.windowHeight});

    platform::DataReport dataReport;
    const auto library = game::LoadGameData(options.data, dataReport, options.scene);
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

    std::optional<platform::InputScript> input;
    if (options.input) {
        auto loaded = platform::InputScript::Load(*options.input);
        if (const auto* error = std::get_if<platform::InputScriptError>(&loaded)) {
            std::cerr << error->message << "\nThe input script has a problem; the game does not start.\n";
            return 1;
        }
        input = std::move(std::get<platform::InputScript>(loaded));
    }

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    platform::Engine engine{platform::OpenPreferencesFile(options.prefs.value_or(platform::DefaultPreferencesPath()))};
    if (options.level) game::StoreLevelIndex(engine, *options.level);
    engine.GetAudio().SetMuted(options.mute);
    game::LoadMainScene(*library, engine.GetScene(), options.seed, options.scene);

    platform::RunHooks hooks;
    // Developer commands run once start-up is over, that is after the first frame.
    hooks.afterFirstFrame = [&options] {
        platform::Log::Info("First frame after {0:.1f} ms", game::MillisecondsSinceStart());
        for (const auto& command : options.commands) platform::DeveloperCommands::Run(command);
    };
    std::optional<game::Autoplay> bot;
    std::optional<game::BalanceRecorder> balance;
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
    const platform::InputScript* script = input ? &*input : nullptr;
    std::optional<platform::InputRecorder> recorder;
    if (options.record) recorder.emplace(engine);
    const platform::WindowSize size{options.windowWidth, options.windowHeight};
    platform::RunSummary summary;
    if (options.screenshot) {
        const auto shot = platform::RunScreenshot(engine, {*options.screenshot, size, options.frames.value_or(1)},
                                                  *offscreen, hooks, script);
        if (!shot.error.empty()) {
            std::cerr << "herdlift: no screenshot: " << shot.error << "\n";
            return 1;
        }
        summary = shot.summary;
    } else if (options.headless) {
        // A bot's run to a level count ends by itself: its frames run back to back, as a counted run's do.
        const bool endsByItself = options.autoplay && options.levels;
        const auto frames = options.frames || !endsByItself ? options.frames : game::MAX_FRAMES;
        summary = platform::RunHeadless(engine, frames, stopRequested, hooks, script);
    } else {
        platform::DeveloperOverlay developerPanel(engine);
        const auto run =
            platform::RunWindow(engine, size, options.frames, stopRequested, hooks, script, &developerPanel);
        if (!run.error.empty()) {
            std::cerr << run.error << "\n";
            return 1;
        }
        summary = run.summary;
    }
    platform::Log::Info("Ran {0} frames: {1:.3f} s simulated, {2:.3f} s wall time", summary.frames,
                        summary.simulatedSeconds, summary.wallSeconds);
    // Each file the run was asked for is written even when another cannot be.
    bool written = true;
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
