// SdlRumble: the haptics backend of the window, a short rumble of the first game controller.
// Without a controller a pulse does nothing; one plugged in later is found at the next pulse
// (SDL learns of it while the window pumps its events).
//
// The backend keeps SDL's game-controller subsystem up while it lives, so the front end removes
// it (Haptics::SetBackend(nullptr)) before it shuts SDL down.
#pragma once

#include "platform/haptics/Haptics.h"

#include <memory>

namespace platform {

// Null when SDL cannot start its game-controller support; the quiet default then stays in place.
std::unique_ptr<HapticsBackend> CreateSdlRumble();

}  // namespace platform
