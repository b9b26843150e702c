// GlRenderer: the OpenGL 3.3 core backend (kept to what OpenGL ES 3.0 also has). It draws a
// frame's draw list (DrawList.h) into the bound framebuffer: the sky, the world seen by the main
// camera and then the canvases on top. It reads nothing of the scene; it keeps what the GPU
// holds from frame to frame: the meshes, the textures and the pictures of the texts.
//
// Each of the list's batches (DrawBatches.h) is one instanced draw call, so a herd of one shape
// costs no more calls than one animal. A steady frame allocates nothing; only a changed text
// renders a new picture.
//
// It needs a current OpenGL context from construction to destruction.
#pragma once

#include <memory>

namespace platform {

struct DrawList;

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

    // Draws into the bound framebuffer, which is width x height pixels: the screen size the
    // list was laid out for.
    void Render(const DrawList& list, int width, int height);
    const RenderStats& LastFrameStats() const;

private:
    struct Backend;
    std::unique_ptr<Backend> backend_;
};

}  // namespace platform
