// ImGuiHost: the window's Dear ImGui context with its SDL2 and OpenGL 3 backends. The window
// makes one after its OpenGL context, feeds it every SDL event, and brackets each frame's ImGui
// drawing (the developer panel) with BeginFrame and EndFrame, after drawing the game.
//
// The header names SDL and ImGui types only by declaration, so the window's other users never
// see either library.
#pragma once

struct ImGuiContext;
struct SDL_Window;
union SDL_Event;

namespace platform {

class ImGuiHost {
public:
    // Needs `glContext` (an SDL_GLContext) current on the calling thread. Throws
    // std::runtime_error when a backend cannot start.
    ImGuiHost(SDL_Window* window, void* glContext);
    ~ImGuiHost();
    ImGuiHost(const ImGuiHost&) = delete;
    ImGuiHost& operator=(const ImGuiHost&) = delete;

    // Hands the event to ImGui. True when ImGui keeps it for itself (the pointer is over one of
    // its windows, or one of its fields has the keyboard): the game should not see it.
    bool ProcessEvent(const SDL_Event& event);

    // Starts an ImGui frame for the window's current size and input.
    void BeginFrame();
    // Draws what was built since BeginFrame over the current framebuffer.
    void EndFrame();

private:
    ImGuiContext* context_;
};

}  // namespace platform
