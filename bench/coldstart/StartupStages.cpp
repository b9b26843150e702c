// Where a cold start's time goes: one start of the game as the screenshot front end makes it
// (data, engine, scene, OpenGL context, renderer, the first frame drawn and read back, the PNG),
// each stage timed once in a fresh process, so every stage pays its first-time costs as a real
// start does. Prints one "stage milliseconds" line per stage; bench/cold-start.py runs it.
//
//   startup-stages DATA_DIR PREFS_FILE PNG_FILE [WIDTH HEIGHT]

#include "app/GameData.h"
#include "platform/app/GlWindow.h"
#include "platform/engine/Engine.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/io/PngFile.h"
#include "platform/render/DrawList.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

class StageClock {
public:
    // Prints the time since the last stage ended under the name of the one that ends now.
    void End(const char* stage) {
        const auto now = Clock::now();
        std::printf("%s %.2f\n", stage, std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
    }

private:
    Clock::time_point last_ = Clock::now();
};

// The first frame's drawing, split into the engine's draw list, the renderer's work on it (with
// the driver made to finish it) and reading the picture back.
class StagedCapture final : public platform::FrameRenderer {
public:
    StagedCapture(StageClock& clock, platform::WindowSize size) : clock_(clock), target_(size.width, size.height) {}

    void RenderFrame(platform::Engine& engine) override {
        clock_.End("frame-simulation");
        target_.Bind();
        engine.BuildDrawList(list_);
        clock_.End("frame-draw-list");
        renderer_->Render(list_, target_.Width(), target_.Height());
        picture_ = target_.Read();
        clock_.End("frame-render-and-read");
    }
    void BuildRenderer() { renderer_.emplace(); }
    const platform::Picture& Captured() const { return *picture_; }

private:
    StageClock& clock_;
    platform::GlFramebuffer target_;
    platform::DrawList list_;
    std::optional<platform::GlRenderer> renderer_;
    std::optional<platform::Picture> picture_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::cerr << "usage: startup-stages DATA_DIR PREFS_FILE PNG_FILE [WIDTH HEIGHT]\n";
        return 2;
    }
    platform::WindowSize size;
    if (argc == 6) size = {std::atoi(argv[4]), std::atoi(argv[5])};
    StageClock clock;
    platform::DataReport report;
    const auto library = game::LoadGameData(argv[1], report);
    if (!report.Ok()) {
        std::cerr << report.ToString();
        return 1;
    }
    clock.End("data");
    platform::Engine engine{platform::OpenPreferencesFile(argv[2])};
    clock.End("engine");
    game::LoadMainScene(*library, engine.GetScene());
    clock.End("scene");
    const platform::GlWindow window(platform::GlWindow::Kind::Offscreen, size, "Herdlift");
    clock.End("context");
    StagedCapture capture(clock, size);
    capture.BuildRenderer();
    clock.End("renderer");
    engine.SetScreenSize(size.width, size.height);
    engine.SetFrameRenderer(&capture);
    engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    engine.SetFrameRenderer(nullptr);
    clock.End("frame-end");
    if (const auto problem = platform::WritePng(argv[3], capture.Captured()); !problem.empty()) {
        std::cerr << problem << "\n";
        return 1;
    }
    clock.End("png");
    return 0;
}
