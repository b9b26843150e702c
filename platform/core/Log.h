// The game's log: information and error lines, written through spdlog to the console.
// Tests read what was written through LogCapture.
#pragma once

#include <fmt/format.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
void Write(LogLevel level, std::string_view text);

// Lines are formatted on the stack, so writing an ordinary line (up to the buffer's inline size)
// allocates nothing; only longer ones reach the heap.
template <class... Args>
void WriteFormatted(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), format, std::forward<Args>(args)...);
    Write(level, std::string_view(line.data(), line.size()));
}
template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    WriteFormatted(LogLevel::Info, format, std::forward<Args>(args)...);
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    WriteFormatted(LogLevel::Error, format, std::forward<Args>(args)...);
}
// Silences the console (the captured lines still arrive); for tests and quiet tools.
void SetConsoleEnabled(bool enabled);
}  // namespace Log

// Collects every line written while it lives. Captures nest; each sees all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(LogLevel level, std::string_view text) const;
    // Lines of the given level whose text contains the fragment.
    int Count(LogLevel level, std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace platform
