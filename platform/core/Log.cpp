#include "platform/core/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

// The log is written from the main thread only, so neither the list nor the sink takes a lock.
struct LogState {
    bool consoleEnabled = true;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

std::shared_ptr<spdlog::logger> MakeConsole(spdlog::sink_ptr sink) {
    auto logger = std::make_shared<spdlog::logger>("herdlift", std::move(sink));
    logger->set_pattern("[%l] %v");
    return logger;
}

// Built on first use so that a run with the console silenced never touches the terminal.
// Lines go to stderr so that tools printing results on stdout can be piped cleanly. In a browser
// stdout is the console's log and stderr its error stream, so there info lines go to stdout.
spdlog::logger& Console([[maybe_unused]] LogLevel level) {
    static const std::shared_ptr<spdlog::logger> errors =
        MakeConsole(std::make_shared<spdlog::sinks::stderr_color_sink_st>());
#ifdef __EMSCRIPTEN__
    static const std::shared_ptr<spdlog::logger> info =
        MakeConsole(std::make_shared<spdlog::sinks::stdout_color_sink_st>());
    if (level == LogLevel::Info) return *info;
#endif
    return *errors;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (state.consoleEnabled) {
        // Handed over as a finished message: braces in the text are not a format string.
        Console(level).log(level == LogLevel::Error ? spdlog::level::err : spdlog::level::info,
                      spdlog::string_view_t(text.data(), text.size()));
    }
    for (LogCapture* capture : state.captures) {
        capture->lines_.push_back({level, std::string(text)});
    }
}

void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() { std::erase(State().captures, this); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.level == level && line.text == text; });
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace platform
