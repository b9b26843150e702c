#include "platform/app/GlWindow.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// Smooth edges on screen; the offscreen software renderer draws without, to stay quick.
constexpr int WINDOW_SAMPLES = 4;

bool ShowsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// Starts SDL's video with the named driver (null: one that shows a window on a display). Once
// started it stays up for the rest of the process, window after window, with its OpenGL library
// loaded: unloading would also unload Mesa's driver and strand its process-wide state (which
// LeakSanitizer reports), and the next window would load it all again. Only a change of driver
// restarts it.
bool StartVideo(const char* driver) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const std::string_view current = SDL_GetCurrentVideoDriver();
        if (driver ? current == driver : !ShowsNothing(current)) return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The hint is read when video starts; put back afterwards so that a later start picks freely.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // SDL unloads the OpenGL library with the last window that used it; this extra load keeps
    // it (and the driver under it) with the video. A failure shows when the window is made.
    if (started) SDL_GL_LoadLibrary(nullptr);
    return started;
}

}  // namespace

GlWindow::GlWindow(Kind kind, WindowSize size, const std::string& title) {
    // Touches arrive as touches only: the window turns them into pointer events itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    std::string offscreenFailure;
    if (kind == Kind::Offscreen) {
        if (StartVideo("offscreen") && Open(kind, size, title, false)) return;
        offscreenFailure = SDL_GetError();
    }
    // SDL's latest error, after why the offscreen driver failed when that was tried first.
    const auto failure = [&offscreenFailure] {
        const std::string error = SDL_GetError();
        return WindowError(offscreenFailure.empty() ? error : fmt::format("{0}; {1}", offscreenFailure, error));
    };
#ifndef __EMSCRIPTEN__
    if (kind == Kind::OnScreen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER"))
        throw WindowError("neither DISPLAY nor WAYLAND_DISPLAY is set");
#endif
    if (!StartVideo(nullptr)) throw failure();
    if (kind == Kind::OnScreen) {
        // Drivers that show nothing are no window to play in.
        const std::string_view driver = SDL_GetCurrentVideoDriver();
        if (ShowsNothing(driver)) throw WindowError(fmt::format("SDL found only its '{0}' video driver", driver));
        if (Open(kind, size, title, true)) return;
    }
    if (Open(kind, size, title, false)) return;
    throw failure();
}

GlWindow::~GlWindow() { Close(); }

bool GlWindow::Open(Kind kind, WindowSize size, const std::string& title, bool multisample) {
    SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
    // WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? WINDOW_SAMPLES : 0);
    // On screen the window draws at the screen's own pixels (a phone's page at its device pixel ratio).
    const Uint32 flags = SDL_WINDOW_OPENGL | (kind == Kind::OnScreen ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI
                                                                      : SDL_WINDOW_HIDDEN);
    window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
#ifndef __EMSCRIPTEN__
    // The window paces frames to the game's target frame rate itself (a browser paces them to
    // its display).
    SDL_GL_SetSwapInterval(0);
#endif
    return true;
}

void GlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

WindowSize GlWindow::DrawableSize() const {
    WindowSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

float GlWindow::PixelsPerPoint() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return width > 0 ? static_cast<float>(DrawableSize().width) / static_cast<float>(width) : 1.0f;
}

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void GlWindow::MakeCurrent() {
    if (SDL_GL_MakeCurrent(window_, context_) != 0)
        throw WindowError(fmt::format("the OpenGL context does not become current: {0}", SDL_GetError()));
}

void GlWindow::ReleaseCurrent() { SDL_GL_MakeCurrent(window_, nullptr); }

}  // namespace platform
