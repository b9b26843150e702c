/*
 * Registers the fixed-pad stick as a component; its behaviour is all inherited.
 */
#include "saucer/FixedJoystick.h"

#include "platform/core/TypeRegistry.h"

namespace game {

REGISTER_COMPONENT(FixedJoystick);

}  // namespace game
