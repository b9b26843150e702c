/*
 * Sets the frame rate in Awake, then in Start creates the level and announces the start with
 * positions read from it. CreateLevel must come first, because it fills what CurrentLevel returns.
 */
#include "game/GameSequenceController.h"

#include "core/events/EventController.h"
#include "game/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::GameSequenceStartedData;
using D_Framework::Events::ObservedEventType;

void GameSequenceController::Awake() { GetScene().SetTargetFrameRate(TARGET_FRAME_RATE); }

void GameSequenceController::Start() {
    LevelController* levels = LevelController::Instance();
    if (!levels) return;
    levels->CreateLevel(0);
    const Level* level = levels->CurrentLevel();
    // Empty when no template was found or its copy has no Level; the start is then not announced.
    if (!level) return;
    EventController::TriggerEvent(ObservedEventType::GameSequenceStarted,
                                  GameSequenceStartedData{level->StartLevelPosition(), level->CameraStartPosition()});
}

REGISTER_COMPONENT(GameSequenceController);

}  // namespace game
