/*
 * Registers Wall, a pure marker without fields or own behaviour.
 */
#include "world/Wall.h"

#include "platform/core/TypeRegistry.h"

namespace game {

REGISTER_COMPONENT(Wall);

}  // namespace game
