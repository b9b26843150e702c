// GlRenderer: the OpenGL 3.3 core backend (kept to what OpenGL ES 3.0 also has). It draws a
// frame of the engine's scene into the bound framebuffer: the sky, the world seen by the main
// camera (mesh renderers, blob shadows under the objects that cast one, sprite renderers and
// fill rings) and then the canvases on top, bottom canvas first.
//
// Everything that repeats is drawn in instanced batches: one draw call for every shape and
// texture among the solid meshes, and a few for the rest, however many objects there are.
// A steady frame allocates nothing; only a changed text renders a new picture.
//
// It needs a current OpenGL context from construction to destruction.
#pragma once

#include <memory>

namespace platform {

class Engine;

struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;          // mesh renderers drawn
    int sprites = 0;         // sprite renderers and shadows drawn
    int canvasElements = 0;  // images and texts drawn
};

class GlRenderer {
public:
    // Throws RenderError when a shader does not build or no font is found.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws into the bound framebuffer, which is width x height pixels: the engine's screen
    // size, which the canvases and the camera lay out for.
    void Render(Engine& engine, int width, int height);
    const RenderStats& LastFrameStats() const;

private:
    struct Backend;
    std::unique_ptr<Backend> backend_;
};

}  // namespace platform
