/*
 * Follows timed input scripts from text to game: parsing, loading from disk, playing into a
 * running engine, recording live input back as a script, and starting the game executable with
 * one. Parse and Load give either a script or an error, so the tests look for the alternative they
 * expect; Parsed is the short way for text that should be valid. The run tests hand a script to
 * RunHeadless and read the outcome from a Logger on a UI object or from the engine's Input.
 */
#include "support/EngineTest.h"
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include "platform/app/HeadlessRunner.h"
#include "platform/app/InputRecorder.h"
#include "platform/app/InputScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

#include <sys/stat.h>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using platform::InputEvent;
using platform::InputScript;
using platform::InputScriptError;
using Kind = platform::InputEvent::Kind;

namespace {

// Turns a parse error into a non-fatal test failure and hands back an empty script, so the caller
// goes on to its own comparison instead of throwing on the wrong variant alternative.
InputScript Parsed(std::string_view text) {
    auto parsed = InputScript::Parse(text, "taps.txt");
    if (const auto* error = std::get_if<InputScriptError>(&parsed)) ADD_FAILURE() << error->message;
    return std::get_if<InputScript>(&parsed) ? std::get<InputScript>(parsed) : InputScript{};
}

TEST(InputScriptTest, ReadsOneEventALineSkippingCommentsAndBlankLines) {
    const InputScript script = Parsed(
        "# a tap and a swipe\n"
        "\n"
        "0 press 270 480\r\n"
        "  0.5\tmove 300.5 400\n"
        "   # indented comment\n"
        "1.25 release\n"
        "1.25 move 0 960\n"
        "2 key Space\n"
        "2 key F2\n"
        "2 key return\n"
        "2 key 7\n");
    // Release and key events carry position 0,0. Events with equal times are allowed and keep
    // their order in the text. Key names come out in lower case (Space gives space), and the
    // carriage return of a Windows line ending does not become part of Y.
    const std::vector<InputEvent> expected = {
        {0, Kind::Press, {270, 480}, ""}, {0.5, Kind::Move, {300.5f, 400}, ""}, {1.25, Kind::Release, {0, 0}, ""},
        {1.25, Kind::Move, {0, 960}, ""}, {2, Kind::Key, {0, 0}, "space"},      {2, Kind::Key, {0, 0}, "f2"},
        {2, Kind::Key, {0, 0}, "return"}, {2, Kind::Key, {0, 0}, "7"},
    };
    EXPECT_EQ(script.Events(), expected);
}

// Some editors start a UTF-8 file with a byte-order mark.
TEST(InputScriptTest, SkipsAByteOrderMarkAtTheStart) {
    // The literal is split after the mark because a hex escape takes in all the hex digits that
    // follow: in one string, the 0 of 0.5 would become part of \xBF.
    EXPECT_EQ(Parsed("\xEF\xBB\xBF"
                     "0.5 press 1 2\n")
                  .Events(),
              (std::vector<InputEvent>{{0.5, Kind::Press, {1, 2}, ""}}));
}

TEST(InputScriptTest, MalformedLineNamesTheFileTheLineAndTheReason) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"# fine\n0 press 1 2\nsoon release\n", "taps.txt:3: expected a time of 0 seconds or more, found 'soon'"},
        {"-1 key a\n", "taps.txt:1: expected a time of 0 seconds or more, found '-1'"},
        {"2 key a\n1 key b\n", "taps.txt:2: time 1 is before the previous event's 2"},
        {"1\n", "taps.txt:1: expected an event after the time: press, move, release or key"},
        {"1 tap 3 4\n", "taps.txt:1: unknown event 'tap'; expected press, move, release or key"},
        {"1 press 3\n", "taps.txt:1: 'press' needs X and Y in pixels"},
        {"1 move 3 four\n", "taps.txt:1: expected Y in pixels, found 'four'"},
        {"1 press 600 4\n", "taps.txt:1: X 600 is off the 540x960 screen (0 to 540)"},
        {"1 move 3 4 5\n", "taps.txt:1: unexpected '5' after the 'move' event"},
        {"1 key\n", "taps.txt:1: 'key' needs a key name"},
        {"1 release\n", "taps.txt:1: release while the pointer is not pressed"},
        {"1 press 3 4\n2 press 5 6\n", "taps.txt:2: press while the pointer is already pressed; release it first"},
        {"0 key a\n1 key lift\n",
         "taps.txt:2: unknown key 'lift'; expected a key name such as a, 7, space, return, up or f2"},
    };
    for (const Case& c : cases) {
        const auto parsed = InputScript::Parse(c.text, "taps.txt");
        const auto* error = std::get_if<InputScriptError>(&parsed);
        ASSERT_NE(error, nullptr) << c.text;
        EXPECT_EQ(error->message, c.message);
    }
}

TEST(InputScriptTest, LineLongerThan1024CharactersIsAnError) {
    // The prefix of two characters and 1022 of x make exactly 1024, which still passes; the
    // newline is not counted.
    const std::string comment = "# " + std::string(1022, 'x') + "\n";
    EXPECT_EQ(Parsed(comment).Events().size(), 0u);
    const auto parsed = InputScript::Parse("0 key a\n" + comment + "#" + comment, "taps.txt");
    const auto* error = std::get_if<InputScriptError>(&parsed);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message, "taps.txt:3: line is longer than 1024 characters");
}

// What is not a script file is refused before anything is read: a device or a pipe never ends.
TEST(InputScriptTest, LoadAcceptsOnlyRegularFilesOfASaneSize) {
    const TestFolder folder;
    const auto huge = folder / "huge.txt";
    // The file has to exist before resize_file can stretch it. 64 << 20 is 67108864, the largest
    // size allowed, so one byte more is the smallest to be refused.
    std::ofstream(huge).put('#');
    std::filesystem::resize_file(huge, (64u << 20) + 1);  // sparse: costs no disk
    // Opening a pipe for reading normally blocks until a writer turns up, and here none does, so a
    // loader that opened it first would hang the test.
    const auto pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    const Case cases[] = {
        {folder.Path(), "is a folder, not an input script"},
        {pipe, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {folder / "missing.txt", "cannot be read (No such file or directory)"},
        {huge, "is 67108865 bytes; an input script may have 67108864 at most"},
    };
    for (const Case& c : cases) {
        const auto loaded = InputScript::Load(c.path);
        const auto* error = std::get_if<InputScriptError>(&loaded);
        ASSERT_NE(error, nullptr) << c.path;
        EXPECT_EQ(error->message, c.path.generic_string() + ": " + c.reason);
    }
}

class Logger final : public platform::Component,
                     public platform::IPointerDownHandler,
                     public platform::IDragHandler,
                     public platform::IPointerUpHandler {
public:
    std::vector<std::string> log;  // "what@frame"
    void OnPointerDown(const platform::PointerEventData&) override { Note("down"); }
    void OnDrag(const platform::PointerEventData&) override { Note("drag"); }
    void OnPointerUp(const platform::PointerEventData&) override { Note("up"); }

protected:
    void Update() override {
        if (GetScene().Service<platform::Input>().GetKeyDown("a")) Note("key");
    }

private:
    void Note(const char* what) { log.push_back(std::string(what) + "@" + std::to_string(GetTime().frameCount)); }
};

class InputScriptRunTest : public EngineTest {};

// Frame n runs at n/60 s: 0.05 s is reached in frame 3, 0.06 s only in frame 4.
TEST_F(InputScriptRunTest, EventsArriveInTheFirstFrameWhoseTimeReachesThem) {
    platform::GameObject& canvas = scene().CreateObject("canvas");
    canvas.AddComponent<platform::Canvas>();
    platform::GameObject& pad = scene().CreateObject("pad", &canvas.GetTransform());
    pad.AddComponent<platform::RectTransform>().SetSizeDelta({400, 400});
    Logger& logger = pad.AddComponent<Logger>();
    RunFrames(2);  // a run may begin later than game time 0: script times count from its start

    // The two frames already run shift the numbers: script frame n has frameCount n + 2. So 0.05 s
    // lands in 3 + 2 = 5, 0.06 s (3.6 frames) in 4 + 2 = 6, and both events at 0.1 s in 6 + 2 = 8.
    const InputScript script = Parsed("0.05 press 270 480\n0.06 move 280 480\n0.1 release\n0.1 key a\n");
    const std::atomic<bool> stop{false};
    platform::RunHeadless(*engine, 8, stop, {}, &script);
    EXPECT_EQ(logger.log, (std::vector<std::string>{"down@5", "drag@6", "up@8", "key@8"}));
}

// A script is written for the 540x960 screen; on a screen twice that size it presses the same spot.
TEST_F(InputScriptRunTest, PositionsStretchToTheScreen) {
    engine->SetScreenSize(1080, 1920);
    const InputScript script = Parsed("0 press 270 480\n");
    const std::atomic<bool> stop{false};
    // One frame is enough, since an event at time 0 is due in the first. 270 * 1080 / 540 = 540
    // and 480 * 1920 / 960 = 960.
    platform::RunHeadless(*engine, 1, stop, {}, &script);
    EXPECT_EQ(engine->GetInput().PointerPosition(), platform::Vec2(540, 960));
}

// The recorder writes what took effect, when it did: at the time of the frame it reached (counted
// from the recorder's start), in the script's pixels, off-screen drags held at the edge; the
// release a press while held makes, but no release of a pointer that is up, nor a key the script
// cannot name. What it writes reads back as a script.
TEST_F(InputScriptRunTest, TheRecorderWritesWhatReachedTheGameAsAScript) {
    const TestFolder folder;
    engine->SetScreenSize(1000, 700);
    RunFrames(3);
    std::optional<platform::InputRecorder> recorder;
    recorder.emplace(*engine);
    platform::Input& input = engine->GetInput();
    const double start = time().time;
    // With frames of 1/60 s, 0.04 takes effect in frame 3, at 0.05, and 0.12 in frame 8, at
    // 0.133333. Pixels scale by 540/1000 and 960/700: 100,70 becomes 54,96, and -20,800, held to
    // the edge at 0,700, becomes 0,960. The second press finds the pointer down, hence the release
    // before it at 0.1; the release queued for 0.15 finds it up and leaves no line.
    input.QueuePress({500, 350}, start + 0.04);
    input.QueueMove({100, 70}, start + 0.05);
    input.QueuePress({-20, 800}, start + 0.1);
    input.QueueRelease(start + 0.12);
    input.QueueRelease(start + 0.15);
    input.QueueKey("Space", start + 0.2);
    input.QueueKey("Left Shift", start + 0.2);
    RunFrames(13);
    ASSERT_FALSE(recorder->Write(folder / "recorded.txt"));
    recorder.reset();

    std::ifstream in(folder / "recorded.txt");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // Compares from the second line on; the first is left to the parser, which gets the whole text
    // below.
    EXPECT_EQ(text.substr(text.find('\n') + 1),
              "0.05 press 270 480\n"
              "0.05 move 54 96\n"
              "0.1 release\n"
              "0.1 press 0 960\n"
              "0.133333 release\n"
              "0.2 key space\n");
    Parsed(text);
    input.QueuePress({1, 1});  // no one listens once the recorder is gone (the sanitizers would see it)
    RunFrames(1);
}

TEST(InputScriptExecutableTest, GameRefusesToStartOnAMalformedScript) {
    const TestFolder folder;
    const auto script = folder / "taps.txt";
    std::ofstream(script) << "0.5 press 270 480\n0.7 lift\n";

    const GameRun run = RunGame(
        {"--headless", "--frames", "3", "--prefs", (folder / "prefs.sqlite3").string(), "--input", script.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(script.generic_string() + ":2: unknown event 'lift'"), std::string::npos) << run.output;

    // Opening the file again truncates it, so the good script replaces the bad one under the same
    // path and the arguments of both runs stay the same.
    std::ofstream(script) << "0.01 press 270 480\n0.02 release\n";
    const GameRun fine = RunGame(
        {"--headless", "--frames", "3", "--prefs", (folder / "prefs.sqlite3").string(), "--input", script.string()});
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
}

}  // namespace
