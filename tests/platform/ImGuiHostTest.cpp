// The ImGui host on a real OpenGL 3.3 core context: an SDL window on SDL's offscreen driver,
// drawn by Mesa's software renderer, so it runs on machines without a display.
#include "support/EngineTest.h"

#include "platform/app/DeveloperPanel.h"
#include "platform/app/ImGuiHost.h"

#include <SDL.h>

namespace {

class ImGuiHostTest : public EngineTest {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window = SDL_CreateWindow("ImGuiHostTest", 0, 0, platform::Engine::DEFAULT_SCREEN_WIDTH,
                                  platform::Engine::DEFAULT_SCREEN_HEIGHT, SDL_WINDOW_OPENGL);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        glContext = SDL_GL_CreateContext(window);
        ASSERT_NE(glContext, nullptr) << SDL_GetError();
        glGetError = reinterpret_cast<unsigned (*)()>(SDL_GL_GetProcAddress("glGetError"));
        ASSERT_NE(glGetError, nullptr);
    }
    void TearDown() override {
        if (glContext) SDL_GL_DeleteContext(glContext);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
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
        panel.SetVisible(true);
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
