/*
 * Forwards each call straight to the scene's haptics service, keeping no state and no rate limit
 * here.
 */
#include "presentation/VibrationController.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/haptics/Haptics.h"

namespace game {

void VibrationController::VibrateMedium() { GetScene().Service<platform::Haptics>().ImpactMedium(false); }

REGISTER_COMPONENT(VibrationController);

}  // namespace game
