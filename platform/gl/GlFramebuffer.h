// GlFramebuffer: an offscreen picture to draw into (screenshots, tests, benchmarks), of a fixed
// size, with a depth buffer, read back as RGBA rows from the top down. It needs a current
// OpenGL context from construction to destruction.
#pragma once

#include "platform/io/PngFile.h"

namespace platform {

class GlFramebuffer {
public:
    // Throws RenderError when the context cannot make one of that size.
    GlFramebuffer(int width, int height);
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Draws go here until another framebuffer is bound.
    void Bind() const;
    Picture Read() const;

private:
    void Release();

    int width_;
    int height_;
    unsigned int framebuffer_ = 0;
    unsigned int color_ = 0;
    unsigned int depth_ = 0;
};

}  // namespace platform
