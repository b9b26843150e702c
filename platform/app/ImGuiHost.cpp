/*
 * Runs one Dear ImGui context over the SDL2 and OpenGL 3 backends. Each method first makes its own
 * context current, because ImGui and both backends work on whichever context is current. Events
 * passed to ProcessEvent supply the input of the next frame; BeginFrame opens that frame, and
 * EndFrame turns what was built in it into OpenGL draw calls.
 */
#include "platform/app/ImGuiHost.h"

#include "platform/gl/GlApi.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <stdexcept>

namespace platform {

ImGuiHost::ImGuiHost(SDL_Window* window, void* glContext) : context_(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in whatever folder the game was started from
    ImGui::StyleColorsDark();
    // A constructor that throws gets no destructor call, so each failure path undoes by hand
    // exactly what has been started by then.
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        ImGui::DestroyContext(context_);
        throw std::runtime_error("Dear ImGui: the SDL2 backend could not start");
    }
    if (!ImGui_ImplOpenGL3_Init(gl::GLSL_VERSION)) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context_);
        throw std::runtime_error("Dear ImGui: the OpenGL 3 backend could not start");
    }
}

ImGuiHost::~ImGuiHost() {
    ImGui::SetCurrentContext(context_);
    // Reverse order of the constructor. The backends keep their state with the context, so it goes
    // last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

bool ImGuiHost::ProcessEvent(const SDL_Event& event) {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // ImGui works this flag out in NewFrame, so the answer rests on the latest frame's
            // windows.
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void ImGuiHost::BeginFrame() {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiHost::EndFrame() {
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace platform
