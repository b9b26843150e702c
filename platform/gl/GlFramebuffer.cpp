/*
 * Draws into a picture held by OpenGL instead of the window, and copies it back to memory. The
 * constructor attaches a colour and a depth renderbuffer to one framebuffer and leaves the default
 * framebuffer bound, so a caller must call Bind before drawing. Read then fetches the colour
 * pixels and turns them top row first.
 */
#include "platform/gl/GlFramebuffer.h"

#include "platform/gl/GlApi.h"
#include "platform/gl/GlProgram.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {

GlFramebuffer::GlFramebuffer(int width, int height) : width_(width), height_(height) {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // A constructor that throws gets no destructor call, so the three objects are freed here.
        Release();
        throw RenderError(
            fmt::format("no offscreen picture of {0}x{1} pixels (status 0x{2:x})", width, height, status));
    }
}

GlFramebuffer::~GlFramebuffer() { Release(); }

// OpenGL ignores the name 0 when deleting, so a second call after the reset does nothing.
void GlFramebuffer::Release() {
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteFramebuffers(1, &framebuffer_);
    depth_ = color_ = framebuffer_ = 0;
}

// The viewport is left as it was; setting it to this size is up to whoever draws.
void GlFramebuffer::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

Picture GlFramebuffer::Read() const {
    Picture picture{width_, height_, std::vector<std::uint8_t>(static_cast<std::size_t>(width_) * height_ * 4)};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Rows of four-byte pixels are multiples of 4 bytes, so this alignment adds no padding and the
    // buffer size fits exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL counts rows from the bottom.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // Swaps rows from the outside in: with height 5, rows 0 and 4, then 1 and 3, while row 2
    // stays.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(picture.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         picture.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         picture.rgba.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
    return picture;
}

}  // namespace platform
