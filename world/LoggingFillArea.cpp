/*
 * Logs the area's object name whenever a fill completes; the saucer passed in goes unused.
 */
#include "world/LoggingFillArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace game {

void LoggingFillArea::FillCompleteInteract(Saucer& /*interactionTarget*/) {
    platform::Log::Info("Fill area {0} filled", GetGameObject().Name());
}

REGISTER_COMPONENT(LoggingFillArea);

}  // namespace game
