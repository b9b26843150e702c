// Runs the herdlift executable as a child process and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

GameRun RunGame(const std::vector<std::string>& arguments);
