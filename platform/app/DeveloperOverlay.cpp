#include "platform/app/DeveloperOverlay.h"

#include "platform/app/ImGuiHost.h"
#include "platform/core/Log.h"

#include <stdexcept>

namespace platform {

DeveloperOverlay::DeveloperOverlay(Engine& engine) : panel_(engine) {}

DeveloperOverlay::~DeveloperOverlay() = default;

void DeveloperOverlay::Attach(SDL_Window* window, void* glContext) {
    // The game runs on without its panel when ImGui cannot start on this driver.
    try {
        host_ = std::make_unique<ImGuiHost>(window, glContext);
    } catch (const std::runtime_error& error) {
        Log::Error("The developer panel could not start: {0}", error.what());
    }
}

void DeveloperOverlay::Detach() { host_.reset(); }

bool DeveloperOverlay::HandleEvent(const SDL_Event& event) { return host_ && host_->ProcessEvent(event); }

void DeveloperOverlay::Draw(Engine& /*engine*/) {
    if (!host_) return;
    host_->BeginFrame();
    panel_.Draw();
    host_->EndFrame();
}

}  // namespace platform
