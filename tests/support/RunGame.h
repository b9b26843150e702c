// Runs the herdlift executable as a child process and collects what it printed.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// On a full disk every write of the game to a file fails (a file size limit of zero, which needs
// no root and leaves the test's own files alone).
enum class Disk { Free, Full };

GameRun RunGame(const std::vector<std::string>& arguments, Disk disk = Disk::Free);

// A run of the shipped data on the store `folder/<name>.sqlite3` with `arguments` added, which
// must end with exit code 0; hands back the report it wrote (`folder/<name>-report.json`), or a
// discarded value when it wrote none.
nlohmann::json RunForReport(const std::filesystem::path& folder, const std::string& name,
                            std::vector<std::string> arguments);

// The game started in the background with its output (stdout and stderr) in a pipe, for tests that
// signal it part way. A game still running when the object goes is killed.
class RunningGame {
public:
    explicit RunningGame(const std::vector<std::string>& arguments);
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // Reads the output until it holds `text`; false when the game ended or the time ran out first.
    bool WaitForOutput(std::string_view text, std::chrono::milliseconds limit = std::chrono::seconds(30));
    void Signal(int signal) const;
    // Waits for the end and gives the exit code and all the output; an exit code of -1 when the
    // game was ended by a signal or did not end in time (it is killed then).
    GameRun Wait(std::chrono::milliseconds limit = std::chrono::seconds(30));

private:
    bool ReadSome(std::chrono::milliseconds limit);

    pid_t pid_ = -1;
    int output_ = -1;
    GameRun run_;
};

// Runs the game with its stdout and stderr going into a pipe that nobody reads any more, as
// `game | head` does once head has read its lines.
GameRun RunGameIntoAClosedPipe(const std::vector<std::string>& arguments);
