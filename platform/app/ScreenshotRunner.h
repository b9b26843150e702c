// Screenshots: a headless run (fixed frame time, as deterministic as any headless run) whose
// last frame is drawn offscreen and written as a PNG. Works without a display.
#pragma once

#include "platform/app/GlWindow.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/OffscreenStart.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace platform {

struct ScreenshotSettings {
    std::filesystem::path file;
    WindowSize size;
    std::int64_t frame = 1;  // the frame drawn, counted from 1; the run stops after it
    const std::atomic<bool>* stop = nullptr;  // once set, the run ends (before its frame: no picture)
};

struct ScreenshotResult {
    RunSummary summary;
    std::string error;  // empty when the picture was written
};

// Draws with what `started` made (of the settings' size), once it is there: start it before the
// data loads and the run waits for it the least.
ScreenshotResult RunScreenshot(Engine& engine, const ScreenshotSettings& settings, OffscreenStart& started,
                               const RunHooks& hooks = {}, const InputScript* input = nullptr);
// Starts the offscreen drawing itself.
ScreenshotResult RunScreenshot(Engine& engine, const ScreenshotSettings& settings,
                               const RunHooks& hooks = {}, const InputScript* input = nullptr);

}  // namespace platform
