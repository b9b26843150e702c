#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class ExecutableTest : public testing::Test {
protected:
    std::string Prefs() const { return (folder / "prefs.sqlite3").string(); }
    TestFolder folder;
};

TEST_F(ExecutableTest, HeadlessRunStopsAfterTheFramesAndSumsUp) {
    const GameRun run = RunGame({"--headless", "--frames", "90", "--prefs", Prefs()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Ran 90 frames: 1.500 s simulated"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(Prefs()));
}

TEST_F(ExecutableTest, BadArgumentsPrintUsageAndExitWith2) {
    const std::vector<std::vector<std::string>> cases = {
        {"--no-such-option"}, {"--frames", "-3"}, {"--frames", "many"},
        {"--frames"},         {"--seed", "-1"},   {"--seed", "4294967296"},
    };
    for (const auto& arguments : cases) {
        const GameRun run = RunGame(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments[0] << "\n" << run.output;
        EXPECT_NE(run.output.find("Usage: herdlift"), std::string::npos) << run.output;
    }
}

}  // namespace
