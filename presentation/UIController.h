// UIController: the heads-up display, one component on the screen-space canvas that keeps five
// panels in step with the game. The level panel shows the gold, three stat values, the level's
// score as a bar with the level badges and as "Progress: 60%", and the cargo bar; the upgrade
// panel with its four buttons shows while the saucer stands in the upgrade area; the joystick
// panel comes up with every level; the tutorial panel holds a text and a pointing hand for the
// tutorial levels (the hand shows once a run, at the first toggle of the upgrade panel); the win
// panel stays hidden in the present flow, its button moving the game on a level.
//
// It never polls: every change follows a bus event or a callback of the stats. Panels are shown
// and hidden by their scale, so what is on them keeps hearing callbacks while hidden. The HUD
// lives for the whole run, so it registers once, on creation and before its first frame, and
// lets go when it is destroyed.
#pragma once

#include "core/events/EventController.h"
#include "game/UpgradeData.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "presentation/CapacityProgressBar.h"
#include "presentation/LevelProgressBar.h"
#include "presentation/UpgradeButton.h"
#include "saucer/Joystick.h"

#include <cstdint>
#include <string_view>

namespace game {

class GameStatsController;

class UIController final : public platform::Component {
public:
    struct UpgradePanel {
        platform::Ref<platform::RectTransform> self;
        platform::Ref<UpgradeButton> upgradeBeamRadiusButton;
        platform::Ref<UpgradeButton> upgradeSpeedButton;
        platform::Ref<UpgradeButton> upgradeCapacityButton;
        platform::Ref<UpgradeButton> upgradeGrabSpeedButton;

        template <class V>
        static void Fields(V& v, UpgradePanel& c) {
            v("self", c.self);
            v("upgradeBeamRadiusButton", c.upgradeBeamRadiusButton);
            v("upgradeSpeedButton", c.upgradeSpeedButton);
            v("upgradeCapacityButton", c.upgradeCapacityButton);
            v("upgradeGrabSpeedButton", c.upgradeGrabSpeedButton);
        }
        // The button of a stat; null for a value outside the four.
        UpgradeButton* ButtonOf(GameStatType stat) const;
    };
    struct JoystickPanel {
        platform::Ref<platform::RectTransform> self;
        platform::Ref<Joystick> joystick;

        template <class V>
        static void Fields(V& v, JoystickPanel& c) {
            v("self", c.self);
            v("joystick", c.joystick);
        }
    };
    struct LevelPanel {
        platform::Ref<platform::RectTransform> self;
        platform::Ref<CapacityProgressBar> capacityProgressBar;
        platform::Ref<LevelProgressBar> levelProgressBar;
        platform::Ref<platform::TextLabel> goldText;
        platform::Ref<platform::TextLabel> speedText;
        platform::Ref<platform::TextLabel> capacityText;
        platform::Ref<platform::TextLabel> progressText;
        platform::Ref<platform::TextLabel> grabSpeedText;

        template <class V>
        static void Fields(V& v, LevelPanel& c) {
            v("self", c.self);
            v("capacityProgressBar", c.capacityProgressBar);
            v("levelProgressBar", c.levelProgressBar);
            v("goldText", c.goldText);
            v("speedText", c.speedText);
            v("capacityText", c.capacityText);
            v("progressText", c.progressText);
            v("grabSpeedText", c.grabSpeedText);
        }
    };
    struct WinPanel {
        float transitionTime = 0.5f;  // seconds of the fade
        platform::Ref<platform::RectTransform> self;
        platform::Ref<platform::CanvasGroup> childrenCanvasGroup;
        platform::Ref<platform::Button> winButton;

        template <class V>
        static void Fields(V& v, WinPanel& c) {
            v("transitionTime", c.transitionTime);
            v("self", c.self);
            v("childrenCanvasGroup", c.childrenCanvasGroup);
            v("winButton", c.winButton);
        }
    };
    struct TutorialPanel {
        platform::Ref<platform::RectTransform> self;
        platform::Ref<platform::RectTransform> tutorialText;
        platform::Ref<platform::RectTransform> tutorialHand;
        bool hasShownTutorialHand = false;
        float tutorialHandShowDuration = 2;  // seconds

        template <class V>
        static void Fields(V& v, TutorialPanel& c) {
            v("self", c.self);
            v("tutorialText", c.tutorialText);
            v("tutorialHand", c.tutorialHand);
            v("tutorialHandShowDuration", c.tutorialHandShowDuration);
        }
    };

    UpgradePanel upgradePanel;
    JoystickPanel joystickPanel;
    LevelPanel levelPanel;
    WinPanel winPanel;
    TutorialPanel tutorialPanel;

    template <class V>
    static void Fields(V& v, UIController& c) {
        v("upgradePanel", c.upgradePanel);
        v("joystickPanel", c.joystickPanel);
        v("levelPanel", c.levelPanel);
        v("winPanel", c.winPanel);
        v("tutorialPanel", c.tutorialPanel);
    }
    void CheckData(platform::DataIssues& issues) const;

    // Shows or hides the tutorial's text (the tutorial guidance calls it).
    void ToggleTutorialText(bool value) const;
    // The words the tutorial text shows; each tutorial level brings its own.
    void SetTutorialText(std::string_view text) const;
    bool IsUpgradePanelShown() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ToggleTutorialPanel(bool value) const;
    platform::Routine ToggleTutorialHandRoutine(float duration);
    void ToggleUpgradePanel(bool value) const;
    void UpdateGoldText(std::int32_t value);
    void UpdateProgressText(std::int32_t percent);
    void UpdateUpgradeButtonsClickability(std::int32_t currentGoldCount);
    void ToggleWinPanel(bool value, bool isInstant);
    void OnWinButtonClicked();

    void OnLevelInitialized(const D_Framework::Events::EventPayload& payload);
    void OnLevelProgressChanged(const D_Framework::Events::EventPayload& payload);
    void OnGrabbedItemCountChanged(const D_Framework::Events::EventPayload& payload);
    void OnUpgradeAreaToggled(const D_Framework::Events::EventPayload& payload);
    void OnBeamRadiusValueChanged(std::int32_t level, const UpgradeData& data);
    void OnSpeedValueChanged(std::int32_t level, const UpgradeData& data);
    void OnCapacityValueChanged(std::int32_t level, const UpgradeData& data);
    void OnGrabSpeedValueChanged(std::int32_t level, const UpgradeData& data);

    platform::Ref<GameStatsController> stats;  // while subscribed to it
    platform::TweenHandle winPanelFade;
    D_Framework::Events::D_EventHandler levelInitializedAction{this, &UIController::OnLevelInitialized};
    D_Framework::Events::D_EventHandler levelProgressChangedAction{this, &UIController::OnLevelProgressChanged};
    D_Framework::Events::D_EventHandler grabbedItemCountChangedAction{this, &UIController::OnGrabbedItemCountChanged};
    D_Framework::Events::D_EventHandler upgradeAreaToggledAction{this, &UIController::OnUpgradeAreaToggled};
};

}  // namespace game
