#include "platform/app/WindowRunner.h"

#include "platform/app/ScopedFrameRenderer.h"
#include "platform/app/SdlRumble.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/DrawList.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <chrono>
#include <string_view>
#include <thread>

namespace platform {
namespace {

// Draws each frame into the window and shows it.
class WindowRenderer final : public FrameRenderer {
public:
    WindowRenderer(GlWindow& window, WindowOverlay* overlay) : window_(window), overlay_(overlay) {}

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
    ScopedFrameRenderer lent_;
};

}  // namespace

WindowRunResult RunWindow(Engine& engine, WindowSize size, std::optional<std::int64_t> frames,
                          const std::atomic<bool>& stop, const RunHooks& hooks,
                          const InputScript* input, WindowOverlay* overlay) {
    WindowRunResult result;
    try {
        GlWindow window(GlWindow::Kind::OnScreen, size, "Herdlift");
        WindowRenderer renderer(window, overlay);
        EventPump events(engine, window, renderer, overlay);
        const WindowSize drawable = window.DrawableSize();
        engine.SetScreenSize(drawable.width, drawable.height);
        WindowSession session(engine, window, renderer, overlay);

        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const double startTime = engine.GetTime().time;
        if (input) input->QueueInto(engine.GetInput(), engine.GetTime().unscaledTime, engine.GetScreen().Size());
        auto previous = start;
        while (!stop.load(std::memory_order_relaxed) && (!frames || result.summary.frames < *frames)) {
            if (!events.Pump()) break;
            if (!hooks.BeforeFrame()) break;
            const auto now = Clock::now();
            engine.RunFrame(std::chrono::duration<float>(now - previous).count());
            previous = now;
            ++result.summary.frames;
            hooks.AfterFrame(result.summary.frames);
            if (result.summary.frames == 1) session.OpenSpeakers();
            std::this_thread::sleep_until(previous + PacedFrameDuration(engine.GetTime()));
        }
        result.summary.simulatedSeconds = engine.GetTime().time - startTime;
        result.summary.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    } catch (const WindowError& error) {
        result.error = fmt::format("No display could be opened ({0}); run with --headless to play without a window.",
                                   error.what());
    } catch (const RenderError& error) {
        result.error = fmt::format("The window cannot draw: {0}", error.what());
    }
    return result;
}

}  // namespace platform
