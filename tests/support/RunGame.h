// Runs the herdlift executable as a child process and collects what it printed.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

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
