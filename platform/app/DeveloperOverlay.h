// DeveloperOverlay: the developer panel as the window's overlay. It makes the ImGui host once the
// window has its OpenGL context, hands it the window's events while the panel is shown, and
// draws the panel in an ImGui frame over the game's picture. The window decides when it is shown
// (F1).
#pragma once

#include "platform/app/DeveloperPanel.h"
#include "platform/app/WindowOverlay.h"

#include <memory>

namespace platform {

class ImGuiHost;

class DeveloperOverlay final : public WindowOverlay {
public:
    explicit DeveloperOverlay(Engine& engine);
    ~DeveloperOverlay() override;

    void Attach(SDL_Window* window, void* glContext) override;
    void Detach() override;
    bool HandleEvent(const SDL_Event& event) override;
    void Draw(Engine& engine) override;

private:
    DeveloperPanel panel_;
    std::unique_ptr<ImGuiHost> host_;  // while attached to a window
};

}  // namespace platform
