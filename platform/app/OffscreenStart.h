// OffscreenStart: the offscreen OpenGL context of a screenshot, its picture and its renderer,
// made on a thread of their own from construction on. Loading the driver, making the context and
// compiling the shaders take longer than reading the data and building the scene, and neither
// needs the other, so a screenshot's start begins both at once.
#pragma once

#include "platform/app/GlWindow.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"

#include <exception>
#include <memory>
#include <thread>

namespace platform {

// What a screenshot draws with, made in this order (so the context outlives the rest).
struct OffscreenTarget {
    explicit OffscreenTarget(WindowSize size);

    GlWindow window;
    GlFramebuffer picture;
    GlRenderer renderer;
};

class OffscreenStart {
public:
    explicit OffscreenStart(WindowSize size);
    // Waits for the thread; what it made is let go on this thread.
    ~OffscreenStart();
    OffscreenStart(const OffscreenStart&) = delete;
    OffscreenStart& operator=(const OffscreenStart&) = delete;

    // Waits for the thread and returns the target with its context current on this thread; the
    // target stays this object's. Throws what making it threw (WindowError, RenderError), on
    // every call.
    OffscreenTarget& Take();

private:
    void Join();

    std::unique_ptr<OffscreenTarget> target_;
    std::exception_ptr failure_;
    std::thread thread_;  // last: it writes the two above
};

}  // namespace platform
