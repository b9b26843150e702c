// TutorialLevelController: sits on a tutorial level's root, beside its Level. When the level
// starts it shows the HUD's tutorial text; when the level's score requirement is met it hides the
// text and ends the saucer's forced direction arrow. A level without one never shows the text:
// the HUD hides it at every level start, before this controller's handler runs. The words are
// the level's own (tutorialText), put on the HUD's text as the level starts, and so are the
// actions the level runs then and when its requirement is met (the pointing hand's gestures).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Object.h"
#include "platform/core/SceneActions.h"

#include <string>

namespace game {

class Level;
class SaucerArrowController;
class UIController;

class TutorialLevelController final : public platform::Component {
public:
    std::string tutorialText;                     // setting: what the level tells the player
    platform::SceneActions levelStartedActions;   // setting: run after the text is shown
    platform::SceneActions requirementMetActions;  // setting: run after the text is hidden

    template <class V>
    static void Fields(V& v, TutorialLevelController& c) {
        v("tutorialText", c.tutorialText);
        v("levelStartedActions", c.levelStartedActions);
        v("requirementMetActions", c.requirementMetActions);
    }
    void CheckData(platform::DataIssues& issues) const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void OnLevelInitialized();
    void OnLevelScoreRequirementMet();

    platform::Ref<SaucerArrowController> saucerArrowController;
    platform::Ref<UIController> uiController;
    platform::Ref<Level> level;
};

}  // namespace game
