// ScopedFrameRenderer: lends a front end's renderer to the engine for one run and takes it back
// when the run ends, however it ends (a RenderError thrown mid-frame included), so the engine
// never keeps a pointer to a renderer, or an OpenGL context, that is gone.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/FrameRenderer.h"

namespace platform {

class ScopedFrameRenderer {
public:
    ScopedFrameRenderer(Engine& engine, FrameRenderer& renderer) : engine_(engine) {
        engine_.SetFrameRenderer(&renderer);
    }
    ~ScopedFrameRenderer() { engine_.SetFrameRenderer(nullptr); }
    ScopedFrameRenderer(const ScopedFrameRenderer&) = delete;
    ScopedFrameRenderer& operator=(const ScopedFrameRenderer&) = delete;

private:
    Engine& engine_;
};

}  // namespace platform
