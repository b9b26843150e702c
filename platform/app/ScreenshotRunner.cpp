#include "platform/app/ScreenshotRunner.h"

#include "platform/app/ScopedFrameRenderer.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/DrawList.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <optional>

namespace platform {
namespace {

// Draws the one frame the screenshot is of; the frames before it are not drawn at all, which
// keeps a long run under a software renderer quick.
class CaptureRenderer final : public FrameRenderer {
public:
    CaptureRenderer(std::int64_t frame, WindowSize size) : frame_(frame), target_(size.width, size.height) {}

    void RenderFrame(Engine& engine) override {
        if (engine.GetTime().frameCount != frame_) return;
        target_.Bind();
        engine.BuildDrawList(list_);
        renderer_.Render(list_, target_.Width(), target_.Height());
        picture_ = target_.Read();
    }
    std::optional<Picture>& Captured() { return picture_; }

private:
    std::int64_t frame_;
    GlFramebuffer target_;
    DrawList list_;
    GlRenderer renderer_;
    std::optional<Picture> picture_;
};

}  // namespace

ScreenshotResult RunScreenshot(Engine& engine, const ScreenshotSettings& settings,
                               const RunHooks& hooks, const InputScript* input) {
    ScreenshotResult result;
    try {
        const std::int64_t frame = std::max<std::int64_t>(settings.frame, 1);
        const GlWindow window(GlWindow::Kind::Offscreen, settings.size, "Herdlift");
        CaptureRenderer capture(frame, settings.size);
        engine.SetScreenSize(settings.size.width, settings.size.height);
        const ScopedFrameRenderer lent(engine, capture);
        const std::atomic<bool> neverStop{false};
        result.summary = RunHeadless(engine, frame, neverStop, hooks, input);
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

}  // namespace platform
