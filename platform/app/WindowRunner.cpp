#include "platform/app/WindowRunner.h"

#include "platform/app/ScopedFrameRenderer.h"
#include "platform/app/SdlRumble.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/DrawList.h"

#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Draws each frame into the window and shows it.
class WindowRenderer final : public FrameRenderer {
public:
    WindowRenderer(GlWindow& window, WindowOverlay* overlay) : window_(window), overlay_(overlay) {}

    // Set by EventPump on F1 and read there too, to decide whether the overlay sees events first.
    bool overlayShown = false;

    void RenderFrame(Engine& engine) override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const WindowSize size = window_.DrawableSize();
        engine.BuildDrawList(list_);
        renderer_.Render(list_, size.width, size.height);
        if (overlay_ && overlayShown) overlay_->Draw(engine);
        window_.Swap();
    }

private:
    GlWindow& window_;
    WindowOverlay* overlay_;
    DrawList list_;
    // Its shaders are compiled when it is made, so a WindowRenderer can only be built once the
    // window's context exists.
    GlRenderer renderer_;
};

// Turns SDL's events into the game's input: one pointer, from the mouse or the first finger.
class EventPump {
public:
    EventPump(Engine& engine, GlWindow& window, WindowRenderer& renderer, WindowOverlay* overlay)
        : engine_(engine), window_(window), renderer_(renderer), overlay_(overlay) {}

    // False once the player asked to quit.
    bool Pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Tested before the overlay is asked, so an open overlay cannot swallow the closing of
            // the window.
            if (event.type == SDL_QUIT) return false;
            if (overlay_ && renderer_.overlayShown && overlay_->HandleEvent(event)) continue;
            if (!Handle(event)) return false;
        }
        return true;
    }

private:
    bool Handle(const SDL_Event& event) {
        Input& input = engine_.GetInput();
        switch (event.type) {
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    const WindowSize size = window_.DrawableSize();
                    engine_.SetScreenSize(size.width, size.height);
                }
                break;
            case SDL_KEYDOWN: {
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_F1 && overlay_) {
                    renderer_.overlayShown = !renderer_.overlayShown;
                    break;
                }
                // SDL's names ("Space", "F2") as they are: the game compares key names without case.
                const std::string_view name = SDL_GetKeyName(event.key.keysym.sym);
                if (!name.empty()) input.QueueKey(name);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !fingerDown_)
                    input.QueuePress(
                        FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK) && !fingerDown_)
                    input.QueueMove(FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !fingerDown_)
                    input.QueueRelease();
                break;
            case SDL_FINGERDOWN:
                if (!fingerDown_) {
                    fingerDown_ = true;
                    finger_ = event.tfinger.fingerId;
                    input.QueuePress(FromTouch(event.tfinger.x, event.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerDown_ && finger_ == event.tfinger.fingerId)
                    input.QueueMove(FromTouch(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (fingerDown_ && finger_ == event.tfinger.fingerId) {
                    fingerDown_ = false;
                    input.QueueRelease();
                }
                break;
            default:
                break;
        }
        return true;
    }

    Vec2 FromWindow(float x, float y) const { return Vec2{x, y} * window_.PixelsPerPoint(); }
    // SDL gives touches as fractions of the window: 0.5, 0.5 on a 1080x1920 drawable is 540, 960.
    Vec2 FromTouch(float x, float y) const {
        const WindowSize size = window_.DrawableSize();
        return {x * static_cast<float>(size.width), y * static_cast<float>(size.height)};
    }

    Engine& engine_;
    GlWindow& window_;
    WindowRenderer& renderer_;
    WindowOverlay* overlay_;
    bool fingerDown_ = false;  // a finger acts as the pointer: this one
    SDL_FingerID finger_ = 0;
};

// Lends the window to the engine for one run: its drawing, its controller's rumble, its speakers
// and the overlay. Declared after the window, it hands them back before the window and its
// context go, also when a RenderError ends the run midway. The speakers open once the first frame
// is shown: finding the sound device can take longer than the whole start.
class WindowSession {
public:
    WindowSession(Engine& engine, GlWindow& window, WindowRenderer& renderer, WindowOverlay* overlay)
        : engine_(engine), overlay_(overlay), lent_(engine, renderer) {
        if (overlay_) overlay_->Attach(window.Handle(), window.Context());
        engine_.GetHaptics().SetBackend(CreateSdlRumble());
    }
    void OpenSpeakers() { engine_.GetAudio().SetDevice(OpenSdlAudioDevice(engine_.GetAudio().GetMixer())); }
    ~WindowSession() {
        engine_.GetAudio().SetDevice(nullptr);     // before SDL goes with the window
        engine_.GetHaptics().SetBackend(nullptr);
        if (overlay_) overlay_->Detach();
    }

private:
    Engine& engine_;
    WindowOverlay* overlay_;
    // Made before the constructor's body runs and destroyed after the destructor's, so the engine
    // holds the renderer for as long as the overlay is attached.
    ScopedFrameRenderer lent_;
};

// One run in the window, a frame at a time. Everything a frame uses is held here, so that a
// browser (which calls every frame itself, after the caller's stack is gone) finds it on the heap.
class WindowLoop {
public:
    // Throws WindowError and RenderError.
    WindowLoop(Engine& engine, WindowSize size, std::optional<std::int64_t> frames, const std::atomic<bool>& stop,
               RunHooks hooks, const InputScript* input, WindowOverlay* overlay)
        : engine_(engine),
          frames_(frames),
          stop_(stop),
          hooks_(std::move(hooks)),
          window_(GlWindow::Kind::OnScreen, size, "Herdlift"),
          renderer_(window_, overlay),
          events_(engine, window_, renderer_, overlay) {
        const WindowSize drawable = window_.DrawableSize();
        engine_.SetScreenSize(drawable.width, drawable.height);
        session_.emplace(engine_, window_, renderer_, overlay);
        startTime_ = engine_.GetTime().time;
        if (input) input->QueueInto(engine_.GetInput(), engine_.GetTime().unscaledTime, engine_.GetScreen().Size());
    }

    // Runs the next frame; false, running none, once the run is over. Throws RenderError.
    bool Step() {
        if (stop_.load(std::memory_order_relaxed) || (frames_ && summary_.frames >= *frames_)) return false;
        if (!events_.Pump()) return false;
        if (!hooks_.BeforeFrame()) return false;
        const auto now = Clock::now();
        engine_.RunFrame(std::chrono::duration<float>(now - previous_).count());
        previous_ = now;
        ++summary_.frames;
        hooks_.AfterFrame(summary_.frames);
        if (summary_.frames == 1) session_->OpenSpeakers();
        return true;
    }

    // When the next frame is due at the game's pace.
    Clock::time_point NextFrameAt() const { return previous_ + PacedFrameDuration(engine_.GetTime()); }

    RunSummary Summary() const {
        RunSummary summary = summary_;
        summary.simulatedSeconds = engine_.GetTime().time - startTime_;
        summary.wallSeconds = std::chrono::duration<double>(Clock::now() - start_).count();
        return summary;
    }

private:
    Engine& engine_;
    std::optional<std::int64_t> frames_;
    const std::atomic<bool>& stop_;
    RunHooks hooks_;
    GlWindow window_;
    WindowRenderer renderer_;
    EventPump events_;
    std::optional<WindowSession> session_;  // lent once the screen has its size; handed back first
    Clock::time_point start_ = Clock::now();
    Clock::time_point previous_ = start_;
    double startTime_ = 0;
    RunSummary summary_;
};

std::string WindowErrorText(const WindowError& error) {
    return fmt::format("No display could be opened ({0}); run with --headless to play without a window.",
                       error.what());
}

std::string RenderErrorText(const RenderError& error) {
    return fmt::format("The window cannot draw: {0}", error.what());
}

#ifdef __EMSCRIPTEN__
void StepInBrowser(void* state) {
    auto& loop = *static_cast<WindowLoop*>(state);
    try {
        if (loop.Step()) return;
        const RunSummary summary = loop.Summary();
        Log::Info("Ran {0} frames: {1:.3f} s simulated, {2:.3f} s wall time", summary.frames,
                  summary.simulatedSeconds, summary.wallSeconds);
    } catch (const RenderError& error) {
        Log::Error("{0}", RenderErrorText(error));
    }
    emscripten_cancel_main_loop();
}
#endif

}  // namespace

WindowRunResult RunWindow(Engine& engine, WindowSize size, std::optional<std::int64_t> frames,
                          const std::atomic<bool>& stop, const RunHooks& hooks,
                          const InputScript* input, WindowOverlay* overlay) {
    WindowRunResult result;
    try {
#ifdef __EMSCRIPTEN__
        // The page owns the loop and the run lasts as long as the page: the loop is never freed,
        // and this call does not return (the browser unwinds the stack to run the frames).
        auto* loop = new WindowLoop(engine, size, frames, stop, hooks, input, overlay);
        emscripten_set_main_loop_arg(&StepInBrowser, loop, 0, 1);
#else
        WindowLoop loop(engine, size, frames, stop, hooks, input, overlay);
        while (loop.Step()) std::this_thread::sleep_until(loop.NextFrameAt());
        result.summary = loop.Summary();
#endif
    } catch (const WindowError& error) {
        result.error = WindowErrorText(error);
    } catch (const RenderError& error) {
        result.error = RenderErrorText(error);
    }
    return result;
}

}  // namespace platform
