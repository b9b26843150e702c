#include "platform/app/SdlRumble.h"

#include <SDL.h>

#include <cstdint>

namespace platform {
namespace {

// A phone's medium impact is a short, firm tap: half strength on both motors, briefly.
constexpr std::uint16_t MEDIUM_STRENGTH = 0x7fff;
constexpr std::uint32_t MEDIUM_DURATION_MS = 40;

class SdlRumble final : public HapticsBackend {
public:
    SdlRumble() = default;
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;
    ~SdlRumble() override {
        if (controller_) SDL_GameControllerClose(controller_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // A controller's rumble is the pulse itself: there is no plainer vibration to fall back to.
    void ImpactMedium(bool /*vibrationFallback*/) override {
        if (SDL_GameController* controller = Controller())
            SDL_GameControllerRumble(controller, MEDIUM_STRENGTH, MEDIUM_STRENGTH, MEDIUM_DURATION_MS);
    }

private:
    // The open controller, or the first one attached now; null when there is none.
    SDL_GameController* Controller() {
        if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
        if (controller_) SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        for (int index = 0; index < SDL_NumJoysticks() && !controller_; ++index)
            if (SDL_IsGameController(index)) controller_ = SDL_GameControllerOpen(index);
        return controller_;
    }

    SDL_GameController* controller_ = nullptr;
};

}  // namespace

std::unique_ptr<HapticsBackend> CreateSdlRumble() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    return std::make_unique<SdlRumble>();
}

}  // namespace platform
