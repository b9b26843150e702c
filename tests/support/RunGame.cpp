/*
 * Runs the game binary as a child process and hands its output and exit code to the tests. RunGame
 * goes through a shell and blocks until the game ends, and RunForReport builds on it to get the
 * JSON report. RunningGame forks the game directly and keeps its pid and the pipe's reading end,
 * so a test can wait for some text, send a signal and then collect the result. Signal belongs
 * before Wait, which reaps the child and gives up the pid.
 */
#include "support/RunGame.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {
std::string Quote(const std::string& argument) {
    std::string quoted = "'";
    // A single quote can't stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens them: it's becomes 'it'\''s'.
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Starts the game with stdout and stderr on `output` (closed in this process afterwards).
pid_t Start(const std::vector<std::string>& arguments, int output) {
    const pid_t child = fork();
    if (child == 0) {
        // As a shell starts it: with the default actions, whatever this process set.
        for (int signal : {SIGPIPE, SIGINT, SIGTERM}) std::signal(signal, SIG_DFL);
        // The copies made by dup2 don't inherit O_CLOEXEC, so they outlive execv while the pipe's
        // own descriptors close.
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(HERDLIFT_BINARY)};
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(HERDLIFT_BINARY, argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    // With this copy left open, the reader would never see the end of the output.
    close(output);
    return child;
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
}  // namespace

GameRun RunGame(const std::vector<std::string>& arguments, Disk disk) {
    // The limit holds for files only, not for the pipe the output comes through. An ignored SIGXFSZ
    // makes a write past the limit fail instead of killing the game.
    std::string command = disk == Disk::Full ? "ulimit -f 0; trap '' XFSZ; exec " : "";
    command += Quote(HERDLIFT_BINARY);
    for (const auto& argument : arguments) command += " " + Quote(argument);
    command += " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), read);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

nlohmann::json RunForReport(const std::filesystem::path& folder, const std::string& name,
                            std::vector<std::string> arguments) {
    const std::filesystem::path report = folder / (name + "-report.json");
    arguments.insert(arguments.end(), {"--data", HERDLIFT_SOURCE_DIR "/data", "--prefs",
                                       (folder / (name + ".sqlite3")).string(), "--report", report.string()});
    const GameRun run = RunGame(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(report);
    // With exceptions off, a missing or malformed report gives a discarded value instead of
    // throwing.
    return nlohmann::json::parse(in, nullptr, false);
}

RunningGame::RunningGame(const std::vector<std::string>& arguments) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) return;
    output_ = channel[0];
    pid_ = Start(arguments, channel[1]);
}

RunningGame::~RunningGame() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

// Makes one read of at most 4096 bytes; false means time ran out, an error or the end of the
// output alike.
bool RunningGame::ReadSome(std::chrono::milliseconds limit) {
    pollfd ready{output_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(limit.count())) <= 0) return false;
    std::array<char, 4096> buffer;
    const ssize_t read = ::read(output_, buffer.data(), buffer.size());
    if (read <= 0) return false;
    run_.output.append(buffer.data(), static_cast<std::size_t>(read));
    return true;
}

bool RunningGame::WaitForOutput(std::string_view text, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Searches everything gathered so far, so text that came earlier or was split between two
    // reads is found too.
    while (run_.output.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !ReadSome(left)) return false;
    }
    return true;
}

void RunningGame::Signal(int signal) const { kill(pid_, signal); }

// Both loops share one deadline. Reading comes first, since a game blocked on a full pipe could
// not end.
GameRun RunningGame::Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The output ends when the game does (nothing else holds the pipe's writing end).
    while (std::chrono::steady_clock::now() < end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (!ReadSome(left)) break;
    }
    int status = 0;
    bool ended = false;
    while (!(ended = waitpid(pid_, &status, WNOHANG) == pid_) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    // Keeps the destructor from killing a pid that is already reaped and may belong to another
    // process.
    pid_ = -1;
    run_.exitCode = ended ? ExitCode(status) : -1;
    return run_;
}

GameRun RunGameIntoAClosedPipe(const std::vector<std::string>& arguments) {
    int channel[2];
    GameRun run;
    if (pipe2(channel, O_CLOEXEC) != 0) return run;
    close(channel[0]);  // before the game starts, so that its every write finds the pipe closed
    const pid_t child = Start(arguments, channel[1]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = ExitCode(status);
    // Start restored the default SIGPIPE action, so a game that leaves it alone dies at its first
    // write, with exit code -1 and the signal named here.
    if (WIFSIGNALED(status)) run.output = "ended by signal " + std::to_string(WTERMSIG(status));
    return run;
}
