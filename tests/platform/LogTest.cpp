/*
 * Checks what the log hands to LogCapture objects and what it prints to stderr. The capture tests
 * read the recorded lines directly. The console tests switch printing on with ConsoleOn and run
 * their writes through PrintedToStderr, which swaps the process's stderr for a temporary file and
 * reads it back.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace platform {
namespace {

// Runs the action with the process's stderr pointing at a temporary file; returns what it printed.
std::string PrintedToStderr(const std::function<void()>& action) {
    std::string name = (std::filesystem::temp_directory_path() / "herdlift-log-XXXXXX").string();
    // mkstemp writes the final name over the X's, so it needs the string's own buffer.
    const int sink = mkstemp(name.data());
    if (sink == -1) {
        ADD_FAILURE() << "cannot create " << name;
        return {};
    }
    // The open descriptor keeps the file usable without a name, so nothing stays on disk after the
    // close.
    unlink(name.c_str());

    // Flushed on both sides of the action: text buffered earlier belongs to the real stderr, and
    // the action's own has to reach the file before the old descriptor comes back.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(sink, STDERR_FILENO);
    action();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);

    std::string printed;
    char buffer[256];
    // The writes left the file offset at the end, and reading from there would give nothing.
    lseek(sink, 0, SEEK_SET);
    for (ssize_t n; (n = read(sink, buffer, sizeof buffer)) > 0;) printed.append(buffer, n);
    close(sink);
    return printed;
}

// The test run keeps the console quiet; these tests switch it on for a moment.
struct ConsoleOn {
    ConsoleOn() { Log::SetConsoleEnabled(true); }
    ~ConsoleOn() { Log::SetConsoleEnabled(false); }
};

TEST(LogCapture, SeesInfoAndErrorLinesWithTheirLevels) {
    LogCapture capture;
    Log::Info("level {0} of {1}, again {0}", 3, 7);
    Log::Error("cannot load {}", "level.json");

    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.Lines()[0].text, "level 3 of 7, again 3");
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Error);
    EXPECT_EQ(capture.Lines()[1].text, "cannot load level.json");

    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot load level.json"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "cannot load level.json"));
    // Count is given only a part of the line here and still finds it.
    EXPECT_EQ(capture.Count(LogLevel::Error, "level.json"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Info, "level.json"), 0);
}

TEST(LogCapture, NestedCapturesEachSeeEveryLineWrittenWhileTheyLive) {
    LogCapture outer;
    Log::Info("before");
    {
        LogCapture inner;
        Log::Info("during");
        EXPECT_EQ(inner.Lines().size(), 1u);
        EXPECT_TRUE(inner.Contains(LogLevel::Info, "during"));
    }
    Log::Error("after");

    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[2].text, "after");
}

TEST(LogConsole, PrintsLevelTaggedLinesWithTheTextAsWritten) {
    ConsoleOn console;
    LogCapture capture;
    const std::string printed = PrintedToStderr([] {
        Log::Write(LogLevel::Info, "100% of {} and {0}");
        Log::Write(LogLevel::Error, "disk {:>9} full");
    });
    EXPECT_EQ(printed, "[info] 100% of {} and {0}\n[error] disk {:>9} full\n");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "100% of {} and {0}"));
}

TEST(LogConsole, SilencedConsolePrintsNothingWhileCapturesStillSeeTheLines) {
    ConsoleOn console;
    LogCapture capture;
    const std::string printed = PrintedToStderr([] {
        // The console was on until this call, so the silence is its doing.
        Log::SetConsoleEnabled(false);
        Log::Error("quiet");
    });
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "quiet"));
}

}  // namespace
}  // namespace platform
