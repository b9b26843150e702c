/*
 * Starts the game as a process of its own and judges it from outside, by its exit code, its output
 * and the files it leaves. RunGame waits for the end of a run; RunningGame lets a test wait for a
 * line of output and send a signal first. In these tests 0 is a run that went well, 1 one that was
 * refused or failed, and 2 arguments that make no sense. Runs within one test share a store in its
 * folder, so their order matters where a later run reads what an earlier one stored.
 */
#include "support/DeviceNode.h"
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <chrono>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty text.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// GoogleTest makes a new fixture for each test, so no test starts on another's store.
class ExecutableTest : public testing::Test {
protected:
    // The path is the same at each call, which is how a second run in a test finds the first one's
    // progress. The file is not there until a run makes it.
    std::string Prefs() const { return (folder / "prefs.sqlite3").string(); }
    TestFolder folder;
};

TEST_F(ExecutableTest, HeadlessRunStopsAfterTheFramesAndSumsUp) {
    const GameRun run = RunGame({"--headless", "--frames", "90", "--prefs", Prefs()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // 90 frames at 60 a second are 1.5 seconds.
    EXPECT_NE(run.output.find("Ran 90 frames: 1.500 s simulated"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(Prefs()));
}

TEST_F(ExecutableTest, BadArgumentsPrintUsageAndExitWith2) {
    // The option at fault stands first in each case, because the message is checked for
    // arguments[0]; hence "--levels -1" comes before "--autoplay". The large numbers sit just past
    // a type's end: 2147483648 is 2^31, 4294967296 is 2^32, and 4294967836 is 2^32 + 540.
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
        // Without a line break find gives npos, and the whole output is taken as the first line.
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
    // Both names are well-formed arguments, so the refusal is an exit with 1 and not the usage
    // text with 2.
    for (const std::string scene : {"demos/nowhere.json", "templates/farm.json"}) {
        const GameRun run = RunGame({"--headless", "--frames", "3", "--prefs", Prefs(), "--scene", scene});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(scene + R"(: /: no such scene (a file with "objects"))"), std::string::npos)
            << run.output;
    }
}

TEST_F(ExecutableTest, AnInputScriptThatIsAFolderStopsTheGame) {
    // On Linux a folder can be opened for reading and fails only at the read, so a script that is
    // one needs a message of its own.
    const GameRun run = RunGame({"--headless", "--frames", "3", "--prefs", Prefs(), "--input", folder.Path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(folder.Path().generic_string() + ": is a folder, not an input script"), std::string::npos)
        << run.output;
}

// On a full disk no report is there afterwards (an earlier one stays as it was), and the run fails.
TEST_F(ExecutableTest, AReportThatCannotBeWrittenWholeIsAnErrorAndLeavesNoPart) {
    const std::filesystem::path report = folder / "report.json";
    // The case without a report must come first: the second one puts a file at the same path.
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier report" : "a new report");
        if (earlier) std::ofstream(report) << "{\"frames\": 1}\n";
        const GameRun run =
            RunGame({"--headless", "--frames", "3", "--prefs", Prefs(), "--report", report.string()}, Disk::Full);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // "File too large" is the system's text for a write past a file size limit, which is how
        // the full disk shows itself here.
        EXPECT_NE(run.output.find("No run report: cannot write " + report.string() + ": File too large"),
                  std::string::npos)
            << run.output;
        // A failed write neither makes a report nor takes an earlier one away.
        EXPECT_EQ(std::filesystem::exists(report), earlier);
        if (earlier) {
            EXPECT_EQ(ReadText(report), "{\"frames\": 1}\n");
        }
        // The name a report is written under before it is whole must not stay behind either.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
    }
    // A device is no file to replace, and is refused before the run, whatever it is; also through
    // a link.
    const std::filesystem::path device = folder / "device";
    const std::filesystem::path link = folder / "link";
    // Only the device checks are skipped without the rights to make a node; those above have run
    // by now.
    if (!MakeDevice(device, Device::Full)) GTEST_SKIP() << "a device node needs root to be made";
    std::filesystem::create_symlink(device, link);
    for (const std::filesystem::path& target : {device, link}) {
        for (const char* option : {"--report", "--record", "--screenshot"}) {
            SCOPED_TRACE(std::string(option) + " " + target.string());
            const GameRun run = RunGame({"--headless", "--frames", "3", "--prefs", Prefs(), option, target.string()});
            EXPECT_EQ(run.exitCode, 1) << run.output;
            // The message names the path as it was given, so through the link it is the link's
            // name and not the device's.
            EXPECT_NE(run.output.find("cannot write " + target.string() + ": it is a device, not a regular file"),
                      std::string::npos)
                << run.output;
            // Had the output been moved into place over its target, a regular file would now stand
            // where the device or the link was.
            EXPECT_TRUE(std::filesystem::is_character_file(device));
            EXPECT_EQ(std::filesystem::read_symlink(link), device);
        }
    }
}

TEST_F(ExecutableTest, AReportReplacesAnEarlierOneWhole) {
    const std::filesystem::path report = folder / "report.json";
    // The stream is a temporary that closes at the end of the statement, so the spaces are in the
    // file before the game starts. Writing over them in place would leave some after the report,
    // and the check for its last brace would fail.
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
    // The order matters: the first run stores level 3, and the second, without the option, has
    // only the store to take it from.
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
        // The whole object is compared, so three frames must leave every figure at 0.
        EXPECT_EQ(summary["sales"], (nlohmann::json{{"count", 0}, {"objectsSold", 0}, {"valueSold", 0}}));
    }
}

// A run ended by SIGTERM or SIGINT ends after its frame: the report written, the store closed
// (its -wal folded back and gone), the log saying why. Sent once the first frame is over.
TEST_F(ExecutableTest, AStopSignalEndsAnyRunAndItsFilesAreWritten) {
    // The exit code is part of the case because a stop is a good end for a plain run, but a
    // failure for one that still owes a picture.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int signal;
        int exitCode;
    };
    const std::string shot = (folder / "shot.png").string();
    // Two billion frames are over 33 million simulated seconds and the first case has no bound at
    // all, so it is the signal that ends each run.
    const std::vector<Case> cases{
        {"paced headless run", {"--headless"}, SIGINT, 0},
        {"counted headless run", {"--headless", "--frames", "2000000000"}, SIGTERM, 0},
        {"screenshot of a far frame", {"--screenshot", shot, "--frames", "2000000000"}, SIGTERM, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path report = folder / "report.json";
        // The report of the case before must go, or its presence below would prove nothing about
        // this run.
        std::filesystem::remove(report);
        std::vector<std::string> arguments = c.arguments;
        for (const std::string& more : {std::string("--prefs"), Prefs(), std::string("--report"), report.string()})
            arguments.push_back(more);
        RunningGame game(arguments);
        // A signal sent any earlier could arrive before the game is ready for it, and there might
        // be no frame to report.
        ASSERT_TRUE(game.WaitForOutput("First frame after"));
        game.Signal(c.signal);
        const GameRun run = game.Wait();
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.signal == SIGINT ? "Stopped by SIGINT" : "Stopped by SIGTERM"), std::string::npos)
            << run.output;
        ASSERT_TRUE(std::filesystem::exists(report)) << run.output;
        EXPECT_GE(nlohmann::json::parse(ReadText(report))["frames"].get<int>(), 1);
        // SQLite removes this file when the last connection closes in good order; one left here
        // would mean the store was not closed.
        EXPECT_FALSE(std::filesystem::exists(Prefs() + "-wal"));
    }
    // The far frame was never reached, so no picture may be there.
    EXPECT_FALSE(std::filesystem::exists(shot));
}

// A pipe as the store or the report would wait for a reader or a writer for ever.
TEST_F(ExecutableTest, APipeGivenForAFileIsRefusedAtOnce) {
    const std::filesystem::path pipe = folder / "pipe";
    // Nothing ever opens the other end, so a plain open of this pipe for reading or writing would
    // block.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> cases{
        {"--headless", "--frames", "3", "--prefs", pipe.string()},
        {"--headless", "--frames", "3", "--prefs", Prefs(), "--report", pipe.string()},
        {"--headless", "--frames", "3", "--prefs", Prefs(), "--record", pipe.string()},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments[4] + " " + arguments.back());
        RunningGame game(arguments);
        // The wait is bounded here, because the failure this test looks for is a run that does not
        // end.
        const GameRun run = game.Wait(std::chrono::seconds(20));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(pipe.string()), std::string::npos) << run.output;
        // The pipe must still be one: the game may not replace it with a file.
        EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    }
}

TEST_F(ExecutableTest, ASecondCopyOnTheSameStoreSaysItIsInUseAndDoesNotStart) {
    RunningGame first({"--headless", "--prefs", Prefs(), "--level", "3"});
    // The first copy must hold the store before the second starts, or the two would race for it.
    ASSERT_TRUE(first.WaitForOutput("First frame after"));

    // Level 0 differs from the first copy's 3, so anything this run stored would show in the last
    // check.
    const GameRun second = RunGame({"--headless", "--frames", "3", "--prefs", Prefs(), "--level", "0"});
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_NE(second.output.find("herdlift: Preferences file " + Prefs() +
                                 " is not used: another copy of the game is using it"),
              std::string::npos)
        << second.output;

    first.Signal(SIGTERM);
    // The first copy has to be gone before the next run, which needs the store for itself.
    EXPECT_EQ(first.Wait().exitCode, 0);
    const std::filesystem::path report = folder / "report.json";
    const GameRun after = RunGame({"--headless", "--frames", "1", "--prefs", Prefs(), "--report", report.string()});
    EXPECT_EQ(after.exitCode, 0) << after.output;
    EXPECT_EQ(nlohmann::json::parse(ReadText(report))["levelIndexRaw"], 3) << "the second copy set nothing back";
}

// As `herdlift ... 2>&1 | head -1` once head has its line: the run goes on and writes its report.
TEST_F(ExecutableTest, AClosedOutputEndsNoRun) {
    const std::filesystem::path report = folder / "report.json";
    // Writing to a pipe without a reader raises SIGPIPE, which ends a process by default, so the
    // game has to outlive its own log lines.
    const GameRun run = RunGameIntoAClosedPipe({"--headless", "--frames", "30", "--prefs", Prefs(), "--report",
                                                report.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(std::filesystem::exists(report));
    // All 30 frames were played, so the run did not merely end early with a good exit code.
    EXPECT_EQ(nlohmann::json::parse(ReadText(report))["frames"], 30);
}

}  // namespace
