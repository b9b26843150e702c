/*
 * Ties the tutorial text, the saucer's arrow and the level's own actions to two events of the
 * Level on the same object. Awake looks up these partners and subscribes, and OnDisable
 * unsubscribes. A missing HUD or arrow is skipped while the level's actions still run, but without
 * a Level nothing is subscribed.
 */
#include "presentation/TutorialLevelController.h"

#include "game/Level.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "presentation/UIController.h"
#include "saucer/SaucerArrowController.h"

namespace game {

void TutorialLevelController::CheckData(platform::DataIssues& issues) const {
    if (!GetComponent<Level>()) issues.Error("", "a tutorial level controller sits beside the level's Level");
}

void TutorialLevelController::Awake() {
    saucerArrowController = GetScene().FindComponent<SaucerArrowController>(true);
    uiController = GetScene().FindComponent<UIController>(true);
    level = GetComponent<Level>();
    // Once, on creation: a controller disabled and enabled again stays quiet.
    if (!level) return;
    level->OnLevelInitialized.Add({this, &TutorialLevelController::OnLevelInitialized});
    level->OnLevelScoreRequirementMet.Add({this, &TutorialLevelController::OnLevelScoreRequirementMet});
}

void TutorialLevelController::OnDisable() {
    if (!level) return;
    // Removal names the same object and method pairs that Awake added.
    level->OnLevelInitialized.Remove({this, &TutorialLevelController::OnLevelInitialized});
    level->OnLevelScoreRequirementMet.Remove({this, &TutorialLevelController::OnLevelScoreRequirementMet});
}

void TutorialLevelController::OnLevelInitialized() {
    if (uiController) {
        // The words go in before the text is shown, so it does not come up with those of an
        // earlier level.
        uiController->SetTutorialText(tutorialText);
        uiController->ToggleTutorialText(true);
    }
    levelStartedActions.Invoke();
}

void TutorialLevelController::OnLevelScoreRequirementMet() {
    if (saucerArrowController) {
        saucerArrowController->ToggleAlwaysActive(false);
        saucerArrowController->ToggleSelf(false);
    }
    if (uiController) uiController->ToggleTutorialText(false);
    requirementMetActions.Invoke();
}

REGISTER_COMPONENT(TutorialLevelController);

}  // namespace game
