// A rendered frame of the busiest shipped level, drawn offscreen at the phone's 540x960 under the
// machine's OpenGL (Mesa's software renderer, llvmpipe, on a machine without a GPU), as the
// screenshots are. The busiest level is the one whose first frames put the most meshes and
// sprites into the draw list; then the game runs FRAMES frames on it (the animals roam, the
// saucer hovers) and every frame's drawing is timed: the draw list built, drawn and finished by
// the driver. Prints the median and the spread of those times and the draw calls of a frame.
//
//   level-frame-bench DATA_DIR [FRAMES] [LEVEL]
//
// LEVEL picks a level by its raw index instead of the busiest. Run it beside an older build of
// itself (each with its own data folder) to compare: the machine's load falls on both alike.

#include "app/GameData.h"
#include "game/LevelController.h"
#include "platform/app/GlWindow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameRenderer.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/io/PreferencesStore.h"
#include "platform/render/DrawList.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int DEFAULT_FRAMES = 600;
constexpr int SETTLE_FRAMES = 30;  // the level's first moments: tweens in, the HUD filled
constexpr platform::WindowSize SIZE{540, 960};

// Draws every frame it is given into an offscreen target and times the drawing.
class TimedCapture final : public platform::FrameRenderer {
public:
    TimedCapture() : target_(SIZE.width, SIZE.height) {}

    void RenderFrame(platform::Engine& engine) override {
        const auto start = Clock::now();
        target_.Bind();
        engine.BuildDrawList(list_);
        renderer_.Render(list_, target_.Width(), target_.Height());
        glFinish();  // the software renderer draws in threads of its own: wait for the picture
        times_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::vector<double>& Times() { return times_; }
    const platform::RenderStats& Stats() const { return renderer_.LastFrameStats(); }
    const platform::DrawList& List() const { return list_; }

private:
    platform::GlFramebuffer target_;
    platform::GlRenderer renderer_;
    platform::DrawList list_;
    std::vector<double> times_;
};

// An engine on the data with the level of that raw index current, settled for a few frames.
struct LevelRun {
    platform::Engine engine{platform::CreateMemoryPreferencesStore()};

    LevelRun(const platform::AssetLibrary& library, std::int32_t level) {
        engine.SetScreenSize(SIZE.width, SIZE.height);
        game::StoreLevelIndex(engine, level);
        game::LoadMainScene(library, engine.GetScene());
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    }
};

// The draw list's world items at that level after it settles: what the drawing has to do.
std::size_t WorldItems(const platform::AssetLibrary& library, std::int32_t level, TimedCapture& capture) {
    LevelRun run(library, level);
    run.Run(SETTLE_FRAMES);
    capture.RenderFrame(run.engine);
    return capture.List().meshes.size() + capture.List().sprites.size();
}

std::int32_t LevelCount(const platform::AssetLibrary& library) {
    LevelRun run(library, 0);
    const auto* controller = game::LevelController::Instance();
    return controller ? static_cast<std::int32_t>(controller->tutorialLevelTemplates.size() +
                                                  controller->levelTemplates.size())
                      : 1;
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: level-frame-bench DATA_DIR [FRAMES] [LEVEL]\n";
        return 2;
    }
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : DEFAULT_FRAMES;
    platform::DataReport report;
    const auto library = game::LoadGameData(argv[1], report);
    if (!report.Ok()) {
        std::cerr << report.ToString();
        return 1;
    }
    const platform::GlWindow window(platform::GlWindow::Kind::Offscreen, SIZE, "level-frame-bench");
    TimedCapture capture;

    std::int32_t busiest = 0;
    std::size_t mostItems = 0;
    if (argc > 3) {
        busiest = std::atoi(argv[3]);
    } else {
        for (std::int32_t level = 0, count = LevelCount(*library); level < count; ++level) {
            if (const std::size_t items = WorldItems(*library, level, capture); items > mostItems) {
                mostItems = items;
                busiest = level;
            }
        }
    }

    LevelRun run(*library, busiest);
    run.Run(SETTLE_FRAMES);
    capture.Times().clear();
    run.engine.SetFrameRenderer(&capture);
    run.Run(frames);
    run.engine.SetFrameRenderer(nullptr);

    const auto& list = capture.List();
    const auto& stats = capture.Stats();
    std::printf("level %d, %d frames at %dx%d: drawing ms median %.2f (10%% %.2f, 90%% %.2f); "
                "draw calls %d; meshes %zu, sprites %zu, canvas items %zu\n",
                busiest, frames, SIZE.width, SIZE.height, Percentile(capture.Times(), 0.5),
                Percentile(capture.Times(), 0.1), Percentile(capture.Times(), 0.9), stats.drawCalls,
                list.meshes.size(), list.sprites.size(), list.canvas.size());
    return 0;
}
