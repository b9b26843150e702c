/*
 * Drives the HUD with gold changes, button presses and game events, and reads the outcome from its
 * texts, colours, scales and active flags. Build makes the stats first, then the whole tree of
 * elements under an inactive object, wires them into the UIController and only then switches it
 * on. After that a test changes something through `stats` or EventController and can mostly read
 * the result at once, as listeners run within the call; frames are run only where time matters.
 * `canvas`, `stats` and `ui` point into the current engine's scene and go out of date with it.
 */
#include "presentation/CanvasStage.h"
#include "support/Animals.h"
#include "support/GameStats.h"

#include "core/events/EventController.h"
#include "game/GameStatsController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/TextLabel.h"
#include "presentation/LevelProgressBar.h"
#include "presentation/ShownByScale.h"
#include "presentation/UIController.h"
#include "presentation/UpgradeButton.h"

#include <array>
#include <string>
#include <vector>

using D_Framework::Events::EventController;
using D_Framework::Events::LevelInitializedData;
using D_Framework::Events::LevelProgressChangedData;
using D_Framework::Events::ObservedEventType;
using game::GameStatType;
using game::UIController;
using game::UpgradeButton;
using game::UpgradeData;
using platform::GameObject;

namespace {

// The HUD built as the shipped scene builds it, in small: the four upgrade buttons with all
// their parts, the level bar, the texts and the tutorial hand, over stats of one table each
// (the Speed table set per test).
class HudTest : public CanvasStage {
protected:
    // Makes everything a test needs, so it comes before any use of `ui`, `stats` or SpeedButton.
    // Each table row is a stat's value and the price of the next level, with -1 for the top level:
    // by default, level 1 costs 10 to leave and level 2 is the last.
    void Build(const std::vector<UpgradeData>& speedTable = {{1, 10}, {2, -1}}) {
        StatTables tables;
        tables.speed = speedTable;
        stats = &AddGameStats(scene(), tables);
        GameObject& hud = scene().CreateObject("HUD", &canvas->GetTransform());
        // Inactive while it is put together, so that the controller does not start with references
        // that are still empty.
        hud.SetActive(false);
        hud.AddComponent<platform::RectTransform>();
        ui = &hud.AddComponent<UIController>();
        ui->upgradePanel.self = &Element(hud, "UpgradePanel");
        // The order matters: the loop below turns each index into a GameStatType, so the slots
        // must stand in the order of that enum. Two swapped entries would tie a button to the
        // wrong stat.
        std::array<platform::Ref<UpgradeButton>*, 4> slots{
            &ui->upgradePanel.upgradeBeamRadiusButton, &ui->upgradePanel.upgradeSpeedButton,
            &ui->upgradePanel.upgradeCapacityButton, &ui->upgradePanel.upgradeGrabSpeedButton};
        for (std::size_t i = 0; i < slots.size(); ++i)
            *slots[i] = &MakeButton(ui->upgradePanel.self->GetGameObject(), static_cast<GameStatType>(i));
        ui->levelPanel.self = &Element(hud, "LevelPanel");
        GameObject& panel = ui->levelPanel.self->GetGameObject();
        ui->levelPanel.goldText = &MakeText(panel, "Gold");
        ui->levelPanel.speedText = &MakeText(panel, "Speed");
        ui->levelPanel.capacityText = &MakeText(panel, "Capacity");
        ui->levelPanel.grabSpeedText = &MakeText(panel, "GrabSpeed");
        ui->levelPanel.progressText = &MakeText(panel, "Progress");
        ui->tutorialPanel.tutorialHand = &Element(hud, "Hand");
        ui->winPanel.self = &Element(hud, "WinPanel");
        GameObject& win = ui->winPanel.self->GetGameObject();
        ui->winPanel.childrenCanvasGroup = &win.AddComponent<platform::CanvasGroup>();
        ui->winPanel.winButton = &Element(win, "WinButton").GetGameObject().AddComponent<platform::Button>();
        // Everything is wired by now, and switching on lets the controller and the buttons start.
        // One frame then runs before the test goes on.
        hud.SetActive(true);
        RunFrames(1);
    }

    platform::RectTransform& Element(GameObject& parent, const char* name) {
        return scene().CreateObject(name, &parent.GetTransform()).AddComponent<platform::RectTransform>();
    }

    UpgradeButton& MakeButton(GameObject& parent, GameStatType stat) {
        GameObject& object = scene().CreateObject("Button", &parent.GetTransform());
        object.SetActive(false);
        object.AddComponent<platform::RectTransform>();
        object.AddComponent<platform::Button>();
        auto& button = object.AddComponent<UpgradeButton>();
        button.linkedStat = stat;
        auto& parts = button.visualElements;
        parts.selfImage = &object.AddComponent<platform::Image>();
        parts.iconImage = &MakeImage(object, "Icon");
        // A colour other than white, so that a test can tell an icon left alone from one painted
        // with the button's white.
        parts.iconImage->SetColor({1, 0.5f, 0, 1});
        parts.moneyTabImage = &MakeImage(object, "MoneyTab");
        parts.moneyTabIconImage = &MakeImage(object, "Coin");
        parts.upgradeStatNameText = &MakeText(object, "Name");
        parts.upgradeLevelText = &MakeText(object, "Level");
        parts.upgradePriceText = &MakeText(object, "Price");
        parts.dimmer = &Element(object, "Dimmer").GetGameObject();
        parts.pressPsEffect =
            &scene().CreateObject("Burst", &object.GetTransform()).AddComponent<platform::ParticleEffect>();
        // Only the button's own flag goes on here; the HUD above it stays inactive until the end
        // of Build.
        object.SetActive(true);
        return button;
    }

    UpgradeButton& SpeedButton() const { return *ui->upgradePanel.upgradeSpeedButton; }
    static void Press(UpgradeButton& button) {
        // The press as the pointer delivers it, whatever the button's look says.
        button.GetComponent<platform::Button>()->OnClick.Invoke();
    }
    static void Progress(int current, int target) {
        EventController::TriggerEvent(ObservedEventType::LevelProgressChanged,
                                      LevelProgressChangedData{current, target});
    }

    // Both are null until Build sets them, and a second Build on a new engine replaces them.
    game::GameStatsController* stats = nullptr;
    UIController* ui = nullptr;
};

TEST_F(HudTest, AnUpgradeButtonShowsItsLevelAndPriceAndBuysWhenTheGoldCoversIt) {
    struct Case {
        const char* name;
        std::vector<UpgradeData> table;
        int gold;
        bool press;
        std::string level, price;
        bool clickable;
        int goldAfter;
        bool burst;
    };
    const Case cases[] = {
        // name, Speed table, gold, pressed, level and price shown, clickable, gold after, burst
        {"top level: MAX, never clickable", {{1, -1}}, 100000, true, "LVL 1", "MAX", false, 100000, false},
        {"gold equal to the price: clickable", {{1, 10}, {2, -1}}, 10, false, "LVL 1", "10", true, 10, false},
        {"one gold less: greyed out", {{1, 10}, {2, -1}}, 9, false, "LVL 1", "10", false, 9, false},
        {"a press the gold does not cover: refused", {{1, 10}, {2, -1}}, 9, true, "LVL 1", "10", false, 9, false},
        {"12.5 shows as such and costs 12", {{1, 12.5f}, {2, 30}, {3, -1}}, 12, true, "LVL 2", "30", false, 0, true},
        {"a purchase up to the top level", {{1, 10}, {2, -1}}, 15, true, "LVL 2", "MAX", false, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so no gold or level carries over. It destroys the old scene
        // along with the fixture's canvas, which is why the canvas is made again before Build
        // hangs the HUD on it.
        engine.emplace();
        canvas = &scene().CreateObject("Hud").AddComponent<platform::Canvas>();
        Build(c.table);
        // Gold starts at 0, so the change is also the total.
        ASSERT_TRUE(stats->TryChangeGoldCount(c.gold));
        if (c.press) Press(SpeedButton());
        const UpgradeButton& button = SpeedButton();
        EXPECT_EQ(button.visualElements.upgradeLevelText->Text(), c.level);
        EXPECT_EQ(button.visualElements.upgradePriceText->Text(), c.price);
        EXPECT_EQ(button.IsClickable(), c.clickable);
        // A button that cannot be clicked is only slightly see-through, with the dimmer on top of
        // it; the two must agree with IsClickable in every case.
        const float alpha = c.clickable ? 1.0f : 0.85f;
        EXPECT_EQ(button.visualElements.selfImage->Color(), (platform::ColorRGBA{1, 1, 1, alpha}));
        EXPECT_EQ(button.visualElements.upgradePriceText->Color().a, alpha);
        EXPECT_EQ(button.visualElements.iconImage->Color(), (platform::ColorRGBA{1, 0.5f, 0, 1}))
            << "the icon keeps its colour";
        EXPECT_EQ(button.visualElements.dimmer->ActiveSelf(), !c.clickable);
        // A price with a fraction counts as its whole part: 12 gold covers 12.5 and leaves 0. The
        // last case pays 10 out of 15 and keeps 5, and a refused press takes nothing.
        EXPECT_EQ(stats->statsState.goldCount, c.goldAfter);
        // The burst marks a purchase that went through, not the press itself.
        EXPECT_EQ(button.visualElements.pressPsEffect->PlayCount(), c.burst ? 1 : 0);
        EXPECT_EQ(ui->levelPanel.goldText->Text(), std::to_string(c.goldAfter));
    }
}

TEST_F(HudTest, TheTextsShowTheStatsTheGoldAndTheProgressInTheirPlainForms) {
    Build({{1.5f, 10}, {2, -1}});
    EXPECT_EQ(ui->levelPanel.speedText->Text(), "Speed: 1.5x") << "filled before the first frame";
    // Capacity and grab speed come from the tables that Build leaves at their defaults; only speed
    // is set here.
    EXPECT_EQ(ui->levelPanel.capacityText->Text(), "Capacity: 3");
    EXPECT_EQ(ui->levelPanel.grabSpeedText->Text(), "Grab Speed: 1");
    EXPECT_EQ(ui->levelPanel.goldText->Text(), "0");
    stats->TryChangeGoldCount(1250);
    EXPECT_EQ(ui->levelPanel.goldText->Text(), "1250") << "no thousands separator";

    struct Case {
        int current, target;
        const char* text;
    };
    // A whole percent, rounded down (100% is only ever a won level), and never above 100% while
    // the score counts on past the requirement.
    const Case cases[] = {
        {3, 4, "Progress: 75%"}, {0, 4, "Progress: 0%"},   {2, 8, "Progress: 25%"},  {3, 5, "Progress: 60%"},
        {1, 3, "Progress: 33%"}, {1, 6, "Progress: 16%"},  {5, 6, "Progress: 83%"},  {3, 8, "Progress: 37%"},
        {5, 5, "Progress: 100%"}, {7, 4, "Progress: 100%"}, {0, 0, "Progress: 100%"}, {199, 200, "Progress: 99%"},
    };
    for (const Case& c : cases) {
        // 1 of 6 is 16.67 and shows 16, 199 of 200 is 99.5 and shows 99, and 7 of 4 is 175 and
        // stops at 100. With a target of 0 nothing is left to reach, so it reads 100 and must not
        // divide by zero. Even shares such as 3 of 5 are there because a result just under 60
        // would be cut to 59.
        Progress(c.current, c.target);
        EXPECT_EQ(ui->levelPanel.progressText->Text(), c.text) << c.current << " of " << c.target;
    }
}

TEST_F(HudTest, AGoldChangeRewritesOnlyTheTextsThatChange) {
    Build();
    const UpgradeButton& button = SpeedButton();
    // Revision counts how often a text was rewritten, which comparing the strings could not show.
    // The gold stands first, and the loop at the end relies on that by starting from 1.
    const auto revisions = [&] {
        return std::array{ui->levelPanel.goldText->Revision(), ui->levelPanel.speedText->Revision(),
                          button.visualElements.upgradeLevelText->Revision(),
                          button.visualElements.upgradePriceText->Revision()};
    };
    const auto before = revisions();
    // 3 gold is below the price of 10, so the button's look has no reason to change.
    stats->TryChangeGoldCount(3);
    stats->ForceReloadStatState();  // as every animal's enabling does
    const auto after = revisions();
    // One step for two announcements: the reload brings the same amount again, and that must not
    // count as a rewrite.
    EXPECT_EQ(after[0], before[0] + 1) << "the gold";
    for (std::size_t i = 1; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
}

TEST_F(HudTest, AnInactiveButtonKeepsItsLookUntilAGoldChangeFindsItActive) {
    Build();
    UpgradeButton& button = SpeedButton();
    button.GetGameObject().SetActive(false);
    // Exactly the price, so an active button would become clickable here.
    stats->TryChangeGoldCount(10);
    EXPECT_FALSE(button.IsClickable()) << "it did not hear the gold";
    button.GetGameObject().SetActive(true);
    // Switching the button on does not make it look at the gold again; it keeps its old look until
    // the next change is announced.
    EXPECT_FALSE(button.IsClickable());
    // The button must go by the total of 11 and not by this change alone, since 1 would not cover
    // the price of 10.
    stats->TryChangeGoldCount(1);
    EXPECT_TRUE(button.IsClickable());
}

TEST_F(HudTest, TheUpgradeAreaOpensThePanelAndTheFirstToggleShowsTheHandOnce) {
    Build();
    GameObject& hand = ui->tutorialPanel.tutorialHand->GetGameObject();
    // Starts a level with empty data, after which both the panel and the hand are expected to be
    // hidden.
    EventController::TriggerEvent(ObservedEventType::LevelInitialized, LevelInitializedData{{}, {}, {}, false});
    EXPECT_FALSE(ui->IsUpgradePanelShown());
    EXPECT_FALSE(hand.ActiveSelf());

    // Left before the fill: the panel stays shut, but the hand shows all the same.
    EventController::TriggerEvent(ObservedEventType::UpgradeAreaToggled, false);
    EXPECT_FALSE(ui->IsUpgradePanelShown());
    EXPECT_TRUE(hand.ActiveSelf());
    // The two checks stand on either side of the two seconds, after 119 and after 121 frames at
    // sixty a second. Frame 120 itself is not checked, as small errors in the added-up time could
    // tip it either way.
    RunFrames(119);
    EXPECT_TRUE(hand.ActiveSelf());
    RunFrames(2);
    EXPECT_FALSE(hand.ActiveSelf()) << "for two seconds";

    // The toggle above has used up the hand's one showing, although it did not open the panel.
    EventController::TriggerEvent(ObservedEventType::UpgradeAreaToggled, true);
    EXPECT_TRUE(ui->IsUpgradePanelShown());
    EXPECT_FALSE(hand.ActiveSelf()) << "once a run";
    // Reads the button's own local scale, which must stay 1 whatever the panel above it does to
    // show or hide.
    EXPECT_EQ(SpeedButton().GetTransform().LocalScale().x, 1) << "the buttons keep their own scale";
    EventController::TriggerEvent(ObservedEventType::LevelInitialized, LevelInitializedData{{}, {}, {}, false});
    EXPECT_FALSE(ui->IsUpgradePanelShown()) << "a level start shuts it";
}

TEST_F(HudTest, TheWinPanelWaitsHiddenAndItsButtonMovesTheGameOnALevel) {
    MeadowLevels levels{scene()};  // before the stats, which look it up
    levels.controller->CreateLevel(0);
    Build();
    // The win panel's visibility is judged by its scale and not by its active flag; its group of
    // children starts fully transparent as well.
    EXPECT_FALSE(game::IsShownByScale(ui->winPanel.self->GetTransform()));
    EXPECT_EQ(ui->winPanel.childrenCanvasGroup->Alpha(), 0);
    EventController::TriggerEvent(ObservedEventType::LevelWon);
    EXPECT_FALSE(game::IsShownByScale(ui->winPanel.self->GetTransform())) << "a won level does not show it";

    // Kept for its address alone, to tell the next level from this one.
    const game::Level* first = &levels.Current();
    // The click is sent straight to the button, though the panel is hidden. No frame runs before
    // the checks below, so the move from level 0 to level 1 has to happen inside this call.
    ui->winPanel.winButton->OnClick.Invoke();
    EXPECT_EQ(levels.controller->CurrentLevelIndexRaw(), 1);
    EXPECT_NE(&levels.Current(), first) << "the next level is made at once";
    EXPECT_FALSE(game::IsShownByScale(ui->winPanel.self->GetTransform()));
}

}  // namespace
