// The ImGui host on a real OpenGL 3.3 core context: an SDL window on SDL's offscreen driver,
// drawn by Mesa's software renderer, so it runs on machines without a display.
#include "support/EngineTest.h"

#include "platform/app/DeveloperPanel.h"
#include "platform/app/ImGuiHost.h"

#include <SDL.h>

#include <string>

namespace {

struct OffscreenWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    std::string error;
};

OffscreenWindow Open() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return {nullptr, nullptr, SDL_GetError()};
    OffscreenWindow opened;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    opened.window = SDL_CreateWindow("ImGuiHostTest", 0, 0, platform::Screen::DEFAULT_WIDTH,
                                     platform::Screen::DEFAULT_HEIGHT, SDL_WINDOW_OPENGL);
    if (opened.window) opened.glContext = SDL_GL_CreateContext(opened.window);
    if (!opened.glContext) opened.error = SDL_GetError();
    return opened;
}

// NOTE: one window and context for the whole run, never closed. Mesa's driver leaves part of its
// memory behind when SDL unloads it, which the leak checker would blame on these tests; what is
// checked here is that the host leaves nothing behind.
const OffscreenWindow& Offscreen() {
    static const OffscreenWindow window = Open();
    return window;
}

class ImGuiHostTest : public EngineTest {
protected:
    void SetUp() override {
        ASSERT_NE(Offscreen().glContext, nullptr) << Offscreen().error;
        window = Offscreen().window;
        glContext = Offscreen().glContext;
        glGetError = reinterpret_cast<unsigned (*)()>(SDL_GL_GetProcAddress("glGetError"));
        ASSERT_NE(glGetError, nullptr);
    }

    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    unsigned (*glGetError)() = nullptr;
};

// Twice in one window, as the window does when its renderer restarts: the second host must find
// nothing left of the first.
TEST_F(ImGuiHostTest, DrawsThePanelAndStartsAgainAfterShuttingDown) {
    for (int run = 0; run < 2; ++run) {
        platform::ImGuiHost host{window, glContext};
        platform::DeveloperPanel panel{*engine};
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_a;
        EXPECT_FALSE(host.ProcessEvent(key)) << "no field of the panel has the keyboard";
        for (int frame = 0; frame < 3; ++frame) {
            RunFrames(1);
            host.BeginFrame();
            panel.Draw();
            host.EndFrame();
            SDL_GL_SwapWindow(window);
        }
        EXPECT_EQ(glGetError(), 0u) << "in run " << run;
    }
}

}  // namespace
