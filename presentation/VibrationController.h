// VibrationController: the game's one way to the device's haptics; a pulse per animal recycled,
// unless the player switched Vibration off (GameSettings.h).
#pragma once

#include "core/Singleton.h"

namespace game {

class VibrationController final : public D_Framework::Singleton<VibrationController> {
public:
    // One medium-impact pulse, never replaced by a plain vibration: a buzz on every recycled
    // animal would be too much.
    void VibrateMedium();
};

}  // namespace game
