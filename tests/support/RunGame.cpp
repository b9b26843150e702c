#include "support/RunGame.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <fstream>

namespace {
std::string Quote(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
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
    return nlohmann::json::parse(in, nullptr, false);
}
