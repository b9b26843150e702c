// InputRecorder: writes down every pointer and key event that reaches the game while it lives, as
// an input script (--record FILE) that --input plays again. Each event keeps the time of the frame
// it reached, so a replay on the same start (data, store, seed) delivers it in the same frame; its
// position goes back from the screen's pixels to the script's 540x960, so a session recorded at
// any window size replays at any other.
#pragma once

#include "platform/engine/Engine.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class InputRecorder {
public:
    // Listens from now on: times count from the engine's present time.
    explicit InputRecorder(Engine& engine);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Writes the script whole or not at all; nothing when written, otherwise why not, naming the file.
    std::optional<std::string> Write(const std::filesystem::path& path) const;

private:
    void Record(const InputEvent& event, double frameTime);

    Engine& engine_;
    double startTime_;
    std::string text_;
    bool warnedOfUnwritableKey_ = false;
};

}  // namespace platform
