// --record writes what reached the game as an input script; --input plays it again. On the same
// start the replay ends in the same report, whatever window size the recording was made at.
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// docs/play-loop-input.txt lifts three animals and sells them by frame 660.
constexpr const char* PLAY_LOOP = HERDLIFT_SOURCE_DIR "/docs/play-loop-input.txt";
// 11 seconds at 60 frames a second, so the run goes on for about three seconds after the script's
// last event at 7.76 s.
constexpr int FRAMES = 660;

// Returns the whole file as text; the empty braces are the end iterator. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

class RecordReplayTest : public ::testing::Test {
protected:
    // A run from the first looping level with no progress (a store of its own) that plays
    // `script`; `extra` adds options. Returns the report.
    json Play(const std::string& name, const fs::path& script, std::vector<std::string> extra = {}) const {
        std::vector<std::string> arguments{"--level", "2", "--frames", std::to_string(FRAMES),
                                           "--seed",  "7", "--input",  script.string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return RunForReport(folder, name, std::move(arguments));
    }
    fs::path Recording(const std::string& name) const { return folder / (name + "-input.txt"); }

    TestFolder folder;
};

TEST_F(RecordReplayTest, AHeadlessRunReplaysFromItsRecordingToTheSameReport) {
    const json played = Play("played", PLAY_LOOP, {"--headless", "--record", Recording("played").string()});
    ASSERT_EQ(played["sales"]["count"], 1) << "the script plays the loop: " << played.dump(2);

    const std::string recording = ReadText(Recording("played"));
    // Every event of the script reached the game, at the time of the frame it reached.
    std::istringstream lines(recording);
    std::vector<std::string> events;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') events.push_back(line);
    ASSERT_EQ(events.size(), 88u) << recording;
    EXPECT_EQ(events.front(), "0.033333 press 270 863");
    EXPECT_EQ(events.back(), "5.716667 release") << "5.71 is due in frame 343, at 343/60 s";

    const json replayed =
        Play("replayed", Recording("played"), {"--headless", "--record", Recording("replayed").string()});
    EXPECT_EQ(replayed, played);
    EXPECT_EQ(ReadText(Recording("replayed")), recording) << "a replay records itself again as it was";
}

TEST_F(RecordReplayTest, ARecordingAtAnotherWindowSizeIsInTheScriptsPixelsAndReplaysTheSame) {
    // This changes the environment of the whole test process, and nothing here sets the variables
    // again for later tests.
    unsetenv("DISPLAY");  // the offscreen run needs none
    unsetenv("WAYLAND_DISPLAY");
    const json headless = Play("headless", PLAY_LOOP, {"--headless", "--record", Recording("headless").string()});
    // Twice and half of 540x960, so the shape of the screen stays the same and only the scale
    // differs. A press at 270 780 must be recorded with those numbers at either size.
    for (const char* size : {"1080x1920", "270x480"}) {
        SCOPED_TRACE(size);
        const std::string name = std::string("window-") + size;
        const json windowed = Play(name, PLAY_LOOP,
                                   {"--screenshot", (folder / (name + ".png")).string(), "--window", size, "--record",
                                    Recording(name).string()});
        EXPECT_EQ(ReadText(Recording(name)), ReadText(Recording("headless")));
        // The replay runs without a window and under its own name, hence from a fresh store, and
        // must match the windowed report in full. Against the headless run only the sales are
        // compared.
        EXPECT_EQ(Play(name + "-replayed", Recording(name), {"--headless"}), windowed);
        EXPECT_EQ(windowed["sales"], headless["sales"]);
    }
}

TEST_F(RecordReplayTest, ARecordingThatCannotBeWrittenFailsTheRunNamingTheFile) {
    const fs::path missingFolder = folder / "missing" / "input.txt";
    const fs::path report = folder / "report.json";
    struct Case {
        const char* what;
        fs::path file;
        Disk disk;
    };
    // The first file fails because its folder is never created, the second because the run is
    // given a full disk although the folder exists.
    for (const Case& c : {Case{"a folder that is not there", missingFolder, Disk::Free},
                          Case{"a full disk", Recording("full"), Disk::Full}}) {
        SCOPED_TRACE(c.what);
        const GameRun run = RunGame({"--headless", "--frames", "30", "--data", HERDLIFT_SOURCE_DIR "/data", "--prefs",
                                     (folder / "prefs.sqlite3").string(), "--input", PLAY_LOOP, "--record",
                                     c.file.string(), "--report", report.string()},
                                    c.disk);
        // 1 marks a run that failed; bad arguments end with 2, as ScreenshotTest checks.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("No recording: cannot write " + c.file.string()), std::string::npos) << run.output;
        // No empty or half-written recording may be left behind, as it could be taken for a
        // complete script.
        EXPECT_FALSE(fs::exists(c.file));
        // Both cases use one report path, so after the first run the file is there already and
        // finding it would say nothing about the second.
        if (c.disk == Disk::Free) {
            EXPECT_TRUE(fs::exists(report)) << "the report is written although the recording is not";
        }
    }
}

}  // namespace
