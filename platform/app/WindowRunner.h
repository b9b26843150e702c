// Runs the game in a window: real frame times paced to the engine's target frame rate, the mouse
// standing in for a finger (press, drag, release), touches too, keys; Escape or closing the
// window ends the run. The canvas lays itself out again when the window is resized.
#pragma once

#include "platform/app/GlWindow.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/WindowOverlay.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct WindowRunResult {
    RunSummary summary;
    std::string error;  // empty unless no window or renderer could be had
};

// With a frame count the run also stops after that many frames. `overlay` may be null.
WindowRunResult RunWindow(Engine& engine, WindowSize size, std::optional<std::int64_t> frames,
                          const std::atomic<bool>& stop, const RunHooks& hooks = {},
                          const InputScript* input = nullptr, WindowOverlay* overlay = nullptr);

}  // namespace platform
