/*
 * Moves the level index on, creates the next level and sends the saucer jumping to its start.
 */
#include "world/NextLevelArea.h"

#include "game/Level.h"
#include "game/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/TweenManager.h"

namespace game {

void NextLevelArea::FillCompleteInteract(Saucer& interactionTarget) {
    if (hasFired) return;
    LevelController* levels = LevelController::Instance();
    if (!levels) return;
    levels->IncreaseCurrentLevelIndex();
    levels->CreateLevel(LEVEL_TRANSITION_SECONDS);
    // Read after CreateLevel, so the jump aims at the new level.
    if (const Level* next = levels->CurrentLevel())
        GetScene().Service<platform::TweenManager>().DoJump(interactionTarget.GetTransform(),
                                                            next->StartLevelPosition(), transitionJumpHeight, 1,
                                                            LEVEL_TRANSITION_SECONDS);
    // Set last: a fill that found no level controller leaves the area able to fire later.
    hasFired = true;
}

REGISTER_COMPONENT(NextLevelArea);

}  // namespace game
