#include "platform/app/ScreenshotRunner.h"

#include "platform/app/ScopedFrameRenderer.h"
#include "platform/gl/GlProgram.h"
#include "platform/render/DrawList.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <optional>

namespace platform {
namespace {

// Draws the one frame the screenshot is of; the frames before it are not drawn at all, which
// keeps a long run under a software renderer quick. The first frame's rendering step waits for
// the offscreen start (its simulation ran meanwhile), so that a context or a renderer that cannot
// be had ends the run before start-up is over, as it would have ended it before the first frame.
class CaptureRenderer final : public FrameRenderer {
public:
    CaptureRenderer(std::int64_t frame, OffscreenStart& started) : frame_(frame), started_(started) {}

    void RenderFrame(Engine& engine) override {
        if (!target_) target_ = &started_.Take();
        if (engine.GetTime().frameCount != frame_) return;
        target_->picture.Bind();
        engine.BuildDrawList(list_);
        target_->renderer.Render(list_, target_->picture.Width(), target_->picture.Height());
        picture_ = target_->picture.Read();
    }
    std::optional<Picture>& Captured() { return picture_; }

private:
    std::int64_t frame_;
    OffscreenStart& started_;
    OffscreenTarget* target_ = nullptr;
    DrawList list_;
    std::optional<Picture> picture_;
};

}  // namespace

ScreenshotResult RunScreenshot(Engine& engine, const ScreenshotSettings& settings, OffscreenStart& started,
                               const RunHooks& hooks, const InputScript* input) {
    ScreenshotResult result;
    try {
        const std::int64_t frame = std::max<std::int64_t>(settings.frame, 1);
        CaptureRenderer capture(frame, started);
        engine.SetScreenSize(settings.size.width, settings.size.height);
        const ScopedFrameRenderer lent(engine, capture);
        const std::atomic<bool> neverStop{false};
        result.summary = RunHeadless(engine, frame, settings.stop ? *settings.stop : neverStop, hooks, input);
        if (!capture.Captured())
            result.error = "the run ended before the frame of the screenshot";
        else
            result.error = WritePng(settings.file, *capture.Captured());
    } catch (const WindowError& error) {
        result.error = fmt::format("no offscreen OpenGL 3.3 context: {0}", error.what());
    } catch (const RenderError& error) {
        result.error = fmt::format("the renderer does not start: {0}", error.what());
    }
    return result;
}

ScreenshotResult RunScreenshot(Engine& engine, const ScreenshotSettings& settings,
                               const RunHooks& hooks, const InputScript* input) {
    OffscreenStart started(settings.size);
    return RunScreenshot(engine, settings, started, hooks, input);
}

}  // namespace platform
