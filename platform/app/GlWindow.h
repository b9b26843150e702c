// GlWindow: an SDL window with an OpenGL 3.3 core context, current on the thread that made it
// until it moves to another (ReleaseCurrent there, then MakeCurrent here). On screen it is the
// game's window; offscreen (SDL's offscreen video driver, with Mesa's software renderer) it needs
// no display at all and serves screenshots and tests.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace platform {

// No window or context could be had; the message is SDL's reason.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSize {
    int width = 540;
    int height = 960;
};

class GlWindow {
public:
    enum class Kind {
        OnScreen,   // shown and resizable
        Offscreen,  // never shown; tries the offscreen driver, then a hidden window on a display
    };

    // Throws WindowError.
    GlWindow(Kind kind, WindowSize size, const std::string& title);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    void* Context() const { return context_; }
    // The drawable area in pixels.
    WindowSize DrawableSize() const;
    // Scale from window coordinates (what mouse events report) to drawable pixels.
    float PixelsPerPoint() const;
    void Swap();
    // Makes the context current on the calling thread; throws WindowError with SDL's reason.
    void MakeCurrent();
    // Lets the context go from the calling thread, so that another may make it current.
    void ReleaseCurrent();

private:
    bool Open(Kind kind, WindowSize size, const std::string& title, bool multisample);
    void Close();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace platform
