#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
        {"--no-such-option"},
        {"--frames", "-3"},
        {"--frames", "many"},
        {"--frames"},
        {"--frames", "2147483648"},  // more than a run can count
        {"--frames", "99999999999999999999"},
        {"--level", "-1"},
        {"--level", "2147483648"},
        {"--level", "two"},
        {"--level", "-0"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", ""},  // not "no seed"
        {"--seed", " 1"},
        {"--seed", "+1"},
        {"--seed", "-0"},
        {"--seed", "0x10"},
        {"--window", "4294967836x960"},  // would wrap to 540x960
        {"--window", "540x0"},
        {"--window", "+540x960"},
        {"--prefs", ""},
        {"--data", ""},
        {"--scene", ""},
        {"--report", ""},
        {"--input", ""},
        {"--screenshot", ""},
        {"--levels", "3"},  // only the bot counts levels
        {"--balance-report", "/tmp"},
        {"--levels", "-1", "--autoplay"},
        {"--balance-report", "", "--autoplay"},
        {"--input", "docs/play-loop-input.txt", "--autoplay"},  // both would drive the pointer
    };
    for (const auto& arguments : cases) {
        const GameRun run = RunGame(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments[0] << " " << arguments.back() << "\n" << run.output;
        const std::string firstLine = run.output.substr(0, run.output.find('\n'));
        EXPECT_TRUE(firstLine.starts_with("herdlift: ")) << run.output;
        EXPECT_NE(firstLine.find(arguments[0]), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Usage: herdlift"), std::string::npos) << run.output;
    }
    // The largest frame count and seed are still ones.
    EXPECT_EQ(RunGame({"--validate", "--frames", "2147483647", "--seed", "4294967295"}).exitCode, 0);
}

TEST_F(ExecutableTest, TheSceneToStartMustBeASceneOfTheDataFolder) {
    const GameRun demo = RunGame({"--headless", "--frames", "3", "--prefs", Prefs(), "--scene", "demos/designer.json"});
    EXPECT_EQ(demo.exitCode, 0) << demo.output;
    for (const std::string scene : {"demos/nowhere.json", "templates/farm.json"}) {
        const GameRun run = RunGame({"--headless", "--frames", "3", "--prefs", Prefs(), "--scene", scene});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(scene + R"(: /: no such scene (a file with "objects"))"), std::string::npos)
            << run.output;
    }
}

TEST_F(ExecutableTest, AnInputScriptThatIsAFolderStopsTheGame) {
    const GameRun run = RunGame({"--headless", "--frames", "3", "--prefs", Prefs(), "--input", folder.Path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(folder.Path().generic_string() + ": is a folder, not an input script"), std::string::npos)
        << run.output;
}

// On a full disk no report is there afterwards (an earlier one stays as it was), and the run fails.
TEST_F(ExecutableTest, AReportThatCannotBeWrittenWholeIsAnErrorAndLeavesNoPart) {
    const std::filesystem::path report = folder / "report.json";
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier report" : "a new report");
        if (earlier) std::ofstream(report) << "{\"frames\": 1}\n";
        const GameRun run =
            RunGame({"--headless", "--frames", "3", "--prefs", Prefs(), "--report", report.string()}, Disk::Full);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("No run report: cannot write " + report.string() + ": File too large"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(std::filesystem::exists(report), earlier);
        if (earlier) {
            EXPECT_EQ(ReadText(report), "{\"frames\": 1}\n");
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
    }
    // A device that is full: nothing to replace, but the failure still shows. Reached through a link
    // of the test's own, so that a writer replacing what it finds would only replace the link.
    if (std::filesystem::is_character_file("/dev/full")) {
        const std::filesystem::path device = folder / "full";
        std::filesystem::create_symlink("/dev/full", device);
        const GameRun full = RunGame({"--headless", "--frames", "3", "--prefs", Prefs(), "--report", device.string()});
        EXPECT_EQ(full.exitCode, 1) << full.output;
        EXPECT_NE(full.output.find("cannot write " + device.string() + ": No space left on device"), std::string::npos)
            << full.output;
        EXPECT_TRUE(std::filesystem::is_character_file(device));
    }
}

TEST_F(ExecutableTest, AReportReplacesAnEarlierOneWhole) {
    const std::filesystem::path report = folder / "report.json";
    std::ofstream(report) << std::string(10000, ' ');  // longer than the report
    const GameRun run = RunGame({"--headless", "--frames", "3", "--prefs", Prefs(), "--report", report.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string text = ReadText(report);
    EXPECT_TRUE(text.starts_with("{") && text.ends_with("}\n")) << text;
    EXPECT_NE(text.find("\"frames\": 3"), std::string::npos) << text;
}

// Level 3 is the second looping level, farm_2 (score requirement 6); the next run starts there
// too, as after a level reached in play.
TEST_F(ExecutableTest, TheLevelGivenIsWhereTheRunStartsAndIsStored) {
    const std::filesystem::path report = folder / "report.json";
    for (const bool given : {true, false}) {
        SCOPED_TRACE(given ? "given" : "stored");
        std::vector<std::string> arguments{"--headless", "--frames",     "3", "--prefs", Prefs(),
                                           "--report",   report.string()};
        if (given) arguments.insert(arguments.end(), {"--level", "3"});
        const GameRun run = RunGame(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json summary = nlohmann::json::parse(ReadText(report));
        EXPECT_EQ(summary["levelIndexRaw"], 3);
        EXPECT_EQ(summary["scoreRequirement"], 6);
        EXPECT_EQ(summary["sales"], (nlohmann::json{{"count", 0}, {"objectsSold", 0}, {"valueSold", 0}}));
    }
}

}  // namespace
