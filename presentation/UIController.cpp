/*
 * Keeps the HUD in step with the game. News comes in from two sources, level events from the event
 * bus and stat changes from GameStatsController, and the handlers write it into the texts, bars
 * and buttons of the panels. Bus listeners are added in Awake and stat listeners in Start;
 * OnDestroy removes both. A level start puts the panels back in their playing state. The win panel
 * is opened through ToggleWinPanel, and its button moves the game on to the next level and closes
 * the panel again.
 */
#include "presentation/UIController.h"

#include "core/Yield_Utilities.h"
#include "game/GameStatType.h"
#include "game/GameStatsController.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/TweenManager.h"
#include "presentation/GameSounds.h"
#include "presentation/ShownByScale.h"

#include <algorithm>
#include <cstdint>
#include <variant>

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::EventPayload;
using D_Framework::Events::GrabbedItemCountChangedData;
using D_Framework::Events::LevelProgressChangedData;
using D_Framework::Events::ObservedEventType;
using platform::Vec3;

namespace {

// Hides by scale, so the panel stays active and keeps its listeners; a missing panel is passed
// over.
void Show(const platform::Ref<platform::RectTransform>& panel, bool value) {
    if (panel) ShowByScale(panel->GetTransform(), value);
}

// Unlike Show, this switches the whole game object on or off. The tutorial's text and hand use it.
void Activate(const platform::Ref<platform::RectTransform>& element, bool value) {
    if (element) element->GetGameObject().SetActive(value);
}

}  // namespace

// The one place that ties a stat to its button; CheckData and the clickability update both go
// through it. The result is null when that button was not given, so callers test it.
UpgradeButton* UIController::UpgradePanel::ButtonOf(GameStatType stat) const {
    switch (stat) {
        case GameStatType::BeamRadius:
            return upgradeBeamRadiusButton.Get();
        case GameStatType::Speed:
            return upgradeSpeedButton.Get();
        case GameStatType::Capacity:
            return upgradeCapacityButton.Get();
        case GameStatType::GrabSpeed:
            return upgradeGrabSpeedButton.Get();
    }
    // Reached only by a value that none of the four cases names.
    return nullptr;
}

void UIController::CheckData(platform::DataIssues& issues) const {
    // Reports a problem and carries on, so one pass lists everything that is missing. The win
    // panel, joystick and tutorial elements are not demanded: the code that uses them tests for
    // them first.
    const auto need = [&issues](bool given, const char* path, const char* what) {
        if (!given) issues.Error(path, what);
    };
    need(bool(upgradePanel.self), "upgradePanel/self", "the upgrade panel is missing");
    need(bool(upgradePanel.upgradeBeamRadiusButton), "upgradePanel/upgradeBeamRadiusButton", "no button given");
    need(bool(upgradePanel.upgradeSpeedButton), "upgradePanel/upgradeSpeedButton", "no button given");
    need(bool(upgradePanel.upgradeCapacityButton), "upgradePanel/upgradeCapacityButton", "no button given");
    need(bool(upgradePanel.upgradeGrabSpeedButton), "upgradePanel/upgradeGrabSpeedButton", "no button given");
    for (GameStatType stat : ALL_STATS) {
        const UpgradeButton* button = upgradePanel.ButtonOf(stat);
        // Catches buttons wired to the wrong slot: a button in the speed slot whose linkedStat is
        // Capacity is reported with both names. An empty slot is skipped, having been reported
        // above.
        if (button && button->linkedStat != stat)
            issues.Error(
                "upgradePanel",
                fmt::format("the {0} button upgrades {1}", platform::EnumNames<GameStatType>[std::size_t(stat)],
                            platform::EnumNames<GameStatType>[std::size_t(button->linkedStat)]));
    }
    need(bool(levelPanel.self), "levelPanel/self", "the level panel is missing");
    need(bool(levelPanel.capacityProgressBar), "levelPanel/capacityProgressBar", "the cargo bar is missing");
    need(bool(levelPanel.levelProgressBar), "levelPanel/levelProgressBar", "the level bar is missing");
    need(bool(levelPanel.goldText), "levelPanel/goldText", "no text label given");
    need(bool(levelPanel.speedText), "levelPanel/speedText", "no text label given");
    need(bool(levelPanel.capacityText), "levelPanel/capacityText", "no text label given");
    need(bool(levelPanel.progressText), "levelPanel/progressText", "no text label given");
    need(bool(levelPanel.grabSpeedText), "levelPanel/grabSpeedText", "no text label given");
    // A NaN fails this comparison as well, and so is reported.
    need(winPanel.transitionTime >= 0, "winPanel/transitionTime", "expected seconds, 0 or more");
    need(tutorialPanel.tutorialHandShowDuration >= 0, "tutorialPanel/tutorialHandShowDuration",
         "expected seconds, 0 or more");
}

void UIController::Awake() {
    EventController::AddListener(ObservedEventType::LevelInitialized, levelInitializedAction);
    EventController::AddListener(ObservedEventType::LevelProgressChanged, levelProgressChangedAction);
    EventController::AddListener(ObservedEventType::GrabbedItemCountChanged, grabbedItemCountChangedAction);
    EventController::AddListener(ObservedEventType::UpgradeAreaToggled, upgradeAreaToggledAction);
    if (winPanel.winButton) winPanel.winButton->OnClick.Add({this, &UIController::OnWinButtonClicked});
    // Closed at once and without a fade, so the panel does not show before a level is won.
    ToggleWinPanel(false, true);
}

void UIController::Start() {
    stats = GameStatsController::Instance();
    // Without a stats controller no stat listener is added, and OnDestroy finds stats empty and
    // skips their removal.
    if (!stats) return;
    // Clickability first: a gold change judges the buttons, then rewrites the gold.
    stats->OnGoldCountChanged.Add({this, &UIController::UpdateUpgradeButtonsClickability});
    stats->OnGoldCountChanged.Add({this, &UIController::UpdateGoldText});
    stats->OnBeamRadiusValueChanged.Add({this, &UIController::OnBeamRadiusValueChanged});
    stats->OnSpeedValueChanged.Add({this, &UIController::OnSpeedValueChanged});
    stats->OnCapacityValueChanged.Add({this, &UIController::OnCapacityValueChanged});
    stats->OnGrabSpeedValueChanged.Add({this, &UIController::OnGrabSpeedValueChanged});
    // Comes after the subscriptions, since a change raised earlier would find none of these
    // handlers listening.
    stats->ForceReloadStatState();
}

void UIController::OnDestroy() {
    EventController::RemoveListener(ObservedEventType::LevelInitialized, levelInitializedAction);
    EventController::RemoveListener(ObservedEventType::LevelProgressChanged, levelProgressChangedAction);
    EventController::RemoveListener(ObservedEventType::GrabbedItemCountChanged, grabbedItemCountChangedAction);
    EventController::RemoveListener(ObservedEventType::UpgradeAreaToggled, upgradeAreaToggledAction);
    if (winPanel.winButton) winPanel.winButton->OnClick.Remove({this, &UIController::OnWinButtonClicked});
    // The bus listeners and the win button are dealt with above this return, because they were
    // added in Awake whether or not a stats controller was found.
    if (!stats) return;
    stats->OnGoldCountChanged.Remove({this, &UIController::UpdateUpgradeButtonsClickability});
    stats->OnGoldCountChanged.Remove({this, &UIController::UpdateGoldText});
    stats->OnBeamRadiusValueChanged.Remove({this, &UIController::OnBeamRadiusValueChanged});
    stats->OnSpeedValueChanged.Remove({this, &UIController::OnSpeedValueChanged});
    stats->OnCapacityValueChanged.Remove({this, &UIController::OnCapacityValueChanged});
    stats->OnGrabSpeedValueChanged.Remove({this, &UIController::OnGrabSpeedValueChanged});
}

// Undoes whatever the last level left on the HUD: the upgrade panel and both tutorial elements are
// hidden, and the joystick takes input again. A level that wants its tutorial text seen must show
// it after this handler has run.
void UIController::OnLevelInitialized(const EventPayload& /*payload*/) {
    Show(levelPanel.self, true);
    Show(joystickPanel.self, true);
    if (joystickPanel.joystick) joystickPanel.joystick->ToggleInput(true);
    ToggleUpgradePanel(false);
    ToggleTutorialPanel(false);
    const LevelController* levels = LevelController::Instance();
    if (levelPanel.levelProgressBar && levels)
        levelPanel.levelProgressBar->UpdateLevelBadges(levels->CurrentLevelIndexRaw());
}

void UIController::OnLevelProgressChanged(const EventPayload& payload) {
    // std::get throws if the payload holds another type, so this event must be raised with
    // LevelProgressChangedData. The other handlers that read a payload depend on their own types
    // in the same way.
    const auto& progress = std::get<LevelProgressChangedData>(payload);
    if (levelPanel.levelProgressBar)
        levelPanel.levelProgressBar->UpdateLevelProgress(progress.currentProgress, progress.targetProgress);
    // A whole percent of the requirement, rounded down so that 100% only ever means won, and no
    // more than that however far the score counts on. A level that asks for nothing is done from
    // the start.
    const std::int64_t score = std::min(progress.currentProgress, progress.targetProgress);
    // A score of 7 out of 12 gives 700 / 12 = 58, and 15 out of 12 is first cut to 12 and gives
    // 100. The score is held in 64 bits so that the multiplication by 100 cannot overflow a 32-bit
    // range. The test for a requirement above 0 also keeps the division from dividing by zero.
    UpdateProgressText(progress.targetProgress > 0
                           ? static_cast<std::int32_t>(score * 100 / progress.targetProgress)
                           : 100);
}

void UIController::OnGrabbedItemCountChanged(const EventPayload& payload) {
    const auto& cargo = std::get<GrabbedItemCountChangedData>(payload);
    if (levelPanel.capacityProgressBar)
        levelPanel.capacityProgressBar->UpdateCapacityProgress(cargo.grabbedObjectCount, cargo.grabbedObjectMaxCount);
}

void UIController::OnUpgradeAreaToggled(const EventPayload& payload) {
    // The panel follows every toggle; only the hand below is limited to the first.
    ToggleUpgradePanel(std::get<bool>(payload));
    // Whichever way the first toggle goes, the hand shows once a run.
    if (tutorialPanel.hasShownTutorialHand) return;
    StartCoroutine(ToggleTutorialHandRoutine(tutorialPanel.tutorialHandShowDuration));
    tutorialPanel.hasShownTutorialHand = true;
}

void UIController::OnBeamRadiusValueChanged(std::int32_t level, const UpgradeData& data) {
    // The beam's radius has no text of its own.
    if (upgradePanel.upgradeBeamRadiusButton) upgradePanel.upgradeBeamRadiusButton->UpdateState(level, data.price);
}

// One stat change feeds two places: the upgrade's value goes to the HUD text, its level and price
// to the button. Either may be missing without holding back the other. Capacity and grab speed
// work the same way.
void UIController::OnSpeedValueChanged(std::int32_t level, const UpgradeData& data) {
    if (levelPanel.speedText) levelPanel.speedText->SetFormattedText("Speed: {0}x", data.data);
    if (upgradePanel.upgradeSpeedButton) upgradePanel.upgradeSpeedButton->UpdateState(level, data.price);
}

void UIController::OnCapacityValueChanged(std::int32_t level, const UpgradeData& data) {
    if (levelPanel.capacityText) levelPanel.capacityText->SetFormattedText("Capacity: {0}", data.data);
    if (upgradePanel.upgradeCapacityButton) upgradePanel.upgradeCapacityButton->UpdateState(level, data.price);
}

void UIController::OnGrabSpeedValueChanged(std::int32_t level, const UpgradeData& data) {
    if (levelPanel.grabSpeedText) levelPanel.grabSpeedText->SetFormattedText("Grab Speed: {0}", data.data);
    if (upgradePanel.upgradeGrabSpeedButton) upgradePanel.upgradeGrabSpeedButton->UpdateState(level, data.price);
}

void UIController::ToggleTutorialText(bool value) const { Activate(tutorialPanel.tutorialText, value); }

// Changes the words only and leaves visibility to ToggleTutorialText. The label is looked for on
// the same object as the tutorialText element; without one, nothing happens.
void UIController::SetTutorialText(std::string_view text) const {
    if (!tutorialPanel.tutorialText) return;
    if (auto* label = tutorialPanel.tutorialText->GetComponent<platform::TextLabel>()) label->SetText(text);
}

// Switches the text and the hand together, where ToggleTutorialText leaves the hand alone.
void UIController::ToggleTutorialPanel(bool value) const {
    Activate(tutorialPanel.tutorialText, value);
    Activate(tutorialPanel.tutorialHand, value);
}

// Shows the hand, waits for the duration in seconds and hides it. A level that starts during the
// wait hides the hand earlier through ToggleTutorialPanel, and the last step then merely repeats
// that.
platform::Routine UIController::ToggleTutorialHandRoutine(float duration) {
    Activate(tutorialPanel.tutorialHand, true);
    co_await D_Framework::Yield_Utilities::Get(duration);
    Activate(tutorialPanel.tutorialHand, false);
}

void UIController::ToggleUpgradePanel(bool value) const { Show(upgradePanel.self, value); }

// Read back from the panel's scale, so there is no separate flag to keep in step. A missing panel
// counts as not shown.
bool UIController::IsUpgradePanelShown() const { return upgradePanel.self && IsShownByScale(upgradePanel.self->GetTransform()); }

void UIController::UpdateGoldText(std::int32_t value) {
    if (levelPanel.goldText) levelPanel.goldText->SetFormattedText("{0}", value);
}

void UIController::UpdateProgressText(std::int32_t percent) {
    if (levelPanel.progressText) levelPanel.progressText->SetFormattedText("Progress: {0}%", percent);
}

// Every button is judged again at each gold change, since one purchase can put the other upgrades
// out of reach.
void UIController::UpdateUpgradeButtonsClickability(std::int32_t currentGoldCount) {
    for (GameStatType stat : ALL_STATS)
        if (UpgradeButton* button = upgradePanel.ButtonOf(stat)) button->UpdateButtonClickability(currentGoldCount);
}

// The panel's scale switches at once in both modes; isInstant decides only whether the alpha of
// the children jumps or eases over transitionTime.
void UIController::ToggleWinPanel(bool value, bool isInstant) {
    Show(winPanel.self, value);
    platform::CanvasGroup* group = winPanel.childrenCanvasGroup.Get();
    if (!group) return;
    const float alpha = value ? 1.0f : 0.0f;
    // A fade still running has to stop first, or it would go on writing its own alpha over the
    // value set here.
    winPanelFade.Kill();
    winPanelFade = {};
    if (isInstant) {
        group->SetAlpha(alpha);
        return;
    }
    // The fade starts from the group's current alpha, so a toggle in mid-fade does not jump. Both
    // lambdas hold a plain pointer to the group, so the tween must not outlive it; the link to the
    // group is there for that.
    winPanelFade = GetScene()
                       .Service<platform::TweenManager>()
                       .DoFloat([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha,
                                winPanel.transitionTime)
                       .SetLink(*group);
}

void UIController::OnWinButtonClicked() {
    if (GameSounds* sounds = GameSounds::Instance()) sounds->Tapped();
    if (LevelController* levels = LevelController::Instance()) {
        // The index moves on before the level is created, so that the new level is the next one
        // and not the one just won.
        levels->IncreaseCurrentLevelIndex();
        levels->CreateLevel(0);
    }
    // Runs even without a LevelController, so a press always closes the panel.
    ToggleWinPanel(false, true);
}

REGISTER_COMPONENT(UIController);

}  // namespace game
