/*
 * Sends a medium haptic pulse when the stored settings allow vibration.
 */
#include "presentation/VibrationController.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/haptics/Haptics.h"
#include "platform/io/PreferencesStore.h"
#include "presentation/GameSettings.h"

namespace game {

void VibrationController::VibrateMedium() {
    // Loaded on each call, with no copy kept here to go out of date.
    if (!GameSettings::Load(GetScene().Service<platform::PreferencesStore>()).vibration) return;
    GetScene().Service<platform::Haptics>().ImpactMedium(false);
}

REGISTER_COMPONENT(VibrationController);

}  // namespace game
