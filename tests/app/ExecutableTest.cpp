#include "support/RunGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class ExecutableTest : public testing::Test {
protected:
    ExecutableTest()
        : folder(std::filesystem::temp_directory_path() / ("herdlift-exe-" + std::to_string(getpid()) + "-" +
                                                            testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(folder);
    }
    ~ExecutableTest() override { std::filesystem::remove_all(folder); }
    std::string Prefs() const { return (folder / "prefs.sqlite3").string(); }
    std::filesystem::path folder;
};

TEST_F(ExecutableTest, HeadlessRunStopsAfterTheFramesAndSumsUp) {
    const GameRun run = RunGame({"--headless", "--frames", "90", "--prefs", Prefs()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Ran 90 frames: 1.500 s simulated"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(Prefs()));
}

TEST_F(ExecutableTest, BadArgumentsPrintUsageAndExitWith2) {
    const std::vector<std::vector<std::string>> cases = {
        {"--no-such-option"},
        {"--frames", "-3"},
        {"--frames", "many"},
        {"--frames"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
    };
    for (const auto& arguments : cases) {
        const GameRun run = RunGame(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments[0] << "\n" << run.output;
        EXPECT_NE(run.output.find("Usage: herdlift"), std::string::npos) << run.output;
    }
}

}  // namespace
