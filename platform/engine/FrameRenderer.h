// FrameRenderer: what draws the scene at the rendering step of a frame. A front end with a
// picture (the window, a screenshot) hands one to the engine; headless runs have none.
#pragma once

namespace platform {

class Engine;

class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    // Called at step 8 of every frame, after LateUpdate, while the frame's objects still exist.
    virtual void RenderFrame(Engine& engine) = 0;
};

}  // namespace platform
