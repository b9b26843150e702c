// The README's gallery: each of its commands draws the same picture on every run.
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The arguments of every README line that draws a picture of the gallery, as ./play gets them.
std::vector<std::vector<std::string>> GalleryCommands() {
    std::vector<std::vector<std::string>> commands;
    std::istringstream readme(ReadFile(fs::path(HERDLIFT_SOURCE_DIR) / "README.md"));
    for (std::string line; std::getline(readme, line);) {
        if (line.find("--screenshot docs/gallery-") == std::string::npos) continue;
        std::istringstream words(line.substr(line.find("./play ") + 7));
        std::vector<std::string> arguments;
        for (std::string word; words >> word;) arguments.push_back(word);
        commands.push_back(arguments);
    }
    return commands;
}

TEST(ReadmeGalleryTest, EachCommandDrawsTheSamePictureOnEveryRun) {
    const auto commands = GalleryCommands();
    ASSERT_EQ(commands.size(), 4u) << "four levels in the gallery";
    const TestFolder folder;
    for (const auto& command : commands) {
        std::string pictures[2];
        for (int run = 0; run < 2; ++run) {
            // Its own picture and a fresh store each run, as the command's rm gives it.
            std::vector<std::string> arguments = command;
            const fs::path shot = folder / ("shot" + std::to_string(run) + ".png");
            const fs::path prefs = folder / ("prefs" + std::to_string(run) + ".sqlite3");
            for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
                if (arguments[i] == "--screenshot") arguments[i + 1] = shot.string();
                if (arguments[i] == "--prefs") arguments[i + 1] = prefs.string();
            }
            const GameRun game = RunGame(arguments);
            ASSERT_EQ(game.exitCode, 0) << game.output;
            pictures[run] = ReadFile(shot);
        }
        EXPECT_FALSE(pictures[0].empty());
        EXPECT_TRUE(pictures[0] == pictures[1]) << command[1] << ": the two runs drew different pictures";
    }
}

}  // namespace
