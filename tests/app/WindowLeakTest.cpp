// A run in the window under the sanitizers. The system's libraries behind the window (D-Bus among
// them) keep memory for the life of the process, which LeakSanitizer must not report as a leak of
// the game's. The run gets a display of its own (Xvfb), where one can be started.
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* XVFB = "/usr/bin/Xvfb";

// An X server on a free display, stopped with the object.
class OwnDisplay {
public:
    OwnDisplay() {
        int channel[2];
        if (pipe(channel) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(channel[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(channel[1]);
            execl(XVFB, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x1024x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(channel[1]);
        // The server writes its display number once it takes connections.
        pollfd ready{channel[0], POLLIN, 0};
        char number[16] = {};
        if (poll(&ready, 1, 20000) > 0 && read(channel[0], number, sizeof number - 1) > 0) {
            const std::string text(number);
            name_ = ":" + text.substr(0, text.find('\n'));
        }
        close(channel[0]);
    }
    ~OwnDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

TEST(WindowLeakTest, ARunInTheWindowEndsWithoutALeakReport) {
    if (!std::filesystem::exists(XVFB)) GTEST_SKIP() << "no Xvfb to give the window a display";
    const OwnDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.Name().c_str(), 1);
    const TestFolder folder;
    const GameRun run = RunGame({"--frames", "3", "--prefs", (folder / "prefs.sqlite3").string()});
    unsetenv("DISPLAY");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
}

}  // namespace

#endif
