// WindowOverlay: something the window draws over the game and lets see its events first, such as
// the developer panel. F1 shows and hides it; while hidden it gets neither events nor frames.
#pragma once

union SDL_Event;
struct SDL_Window;

namespace platform {

class Engine;

class WindowOverlay {
public:
    virtual ~WindowOverlay() = default;
    // Once, when the window and its OpenGL context (an SDL_GLContext) are made.
    virtual void Attach(SDL_Window* window, void* glContext) = 0;
    // Before the window and its context go.
    virtual void Detach() = 0;
    // True when the overlay took the event, which then does not reach the game.
    virtual bool HandleEvent(const SDL_Event& event) = 0;
    // Every frame while shown, after the game's picture and before it is shown.
    virtual void Draw(Engine& engine) = 0;
};

}  // namespace platform
