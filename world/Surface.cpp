/*
 * Registers the Surface component, whose two interaction overrides do nothing.
 */
#include "world/Surface.h"

#include "platform/core/TypeRegistry.h"

namespace game {

REGISTER_COMPONENT(Surface);

}  // namespace game
