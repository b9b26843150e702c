// InputScript: pointer and key events for a headless run, read from a text file (--input FILE),
// one event a line:
//
//     # comment; blank lines are skipped too
//     0.5  press 270 700     seconds from the start, then X and Y in pixels of the portrait
//     0.6  move  300 650     540x960 screen, origin at the top left
//     1.2  release
//     2    key space         a key name as the window reports it (a, 7, space, return, up, f2),
//                            in any case
//
// Times may not go backwards; a press must be released before the next press. Each event reaches
// the game in the first frame whose time reaches it. A UTF-8 byte-order mark at the start is
// skipped. A file is a regular file of 64 MiB at most, with lines of 1024 characters at most.
#pragma once

#include "platform/ui/Input.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

struct InputScriptError {
    std::string message;  // "FILE:LINE: reason"
};

class InputScript {
public:
    static constexpr float SCREEN_WIDTH = 540;
    static constexpr float SCREEN_HEIGHT = 960;
    // What a position of the script's 540x960 is multiplied by to land on a screen of that size.
    static Vec2 Stretch(Vec2 screenSize) { return screenSize / Vec2{SCREEN_WIDTH, SCREEN_HEIGHT}; }

    // Stops at the first malformed line.
    static std::variant<InputScript, InputScriptError> Parse(std::string_view text, std::string_view fileName);
    // Also refuses what is not a script file: a folder, a device, a file of absurd size.
    static std::variant<InputScript, InputScriptError> Load(const std::filesystem::path& path);

    // One event as a line of a script, without the line break: its time (seconds from the start)
    // to the microsecond, a position in pixels of the 540x960 screen in the fewest digits that
    // read back as the same number.
    static std::string Line(const InputEvent& event);

    // Times in seconds from the start of the run.
    const std::vector<InputEvent>& Events() const { return events_; }
    // Hands every event to the input, its time counted from `startTime` (unscaled game time,
    // Time.h, which runs on through a pause) and its position stretched from the script's 540x960
    // to the screen's pixels, so a script plays the same gestures at any window size.
    void QueueInto(Input& input, double startTime, Vec2 screenSize) const;

private:
    std::vector<InputEvent> events_;
};

}  // namespace platform
