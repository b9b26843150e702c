// TutorialLevelController: sits on a tutorial level's root, beside its Level. When the level
// starts it shows the HUD's tutorial text; when the level's score requirement is met it hides the
// text and ends the saucer's forced direction arrow. A level without one never shows the text:
// the HUD hides it at every level start, before this controller's handler runs.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Object.h"

namespace game {

class Level;
class SaucerArrowController;
class UIController;

class TutorialLevelController final : public platform::Component {
public:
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
