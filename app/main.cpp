// The herdlift executable: reads the command line, opens the preferences store and runs frames.

#include "app/CommandLine.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/core/Engine.h"
#include "platform/io/Log.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) { stopRequested.store(true); }

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = game::ParseCommandLine(argc, argv);
    if (const auto* early = std::get_if<game::EarlyExit>(&parsed)) return early->code;
    const auto& options = std::get<game::LaunchOptions>(parsed);

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    const auto prefsPath = options.prefs.value_or(platform::DefaultPreferencesPath());
    platform::Engine engine{platform::OpenPreferencesFile(prefsPath)};

    const platform::RunSummary summary = platform::RunHeadless(engine, options.frames, stopRequested);
    platform::Log::Info("Ran {0} frames: {1:.3f} s simulated, {2:.3f} s wall time", summary.frames,
                        summary.simulatedSeconds, summary.wallSeconds);
    return 0;
}
