#include "presentation/VibrationController.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace game {

void VibrationController::VibrateMedium() { GetEngine().GetHaptics().ImpactMedium(false); }

REGISTER_COMPONENT(VibrationController);

}  // namespace game
