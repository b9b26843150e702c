// Runs the herdlift executable as a child process and collects what it printed.
#pragma once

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
