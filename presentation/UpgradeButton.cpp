/*
 * Turns gold and stat updates into the look of a buy button, and its presses into purchases.
 * UpdateState stores the truncated cost and the top-level flag; UpdateButtonClickability weighs
 * them against the gold, so it has to run after a state change for the button to match. A press
 * hands the stored cost to GameStatsController, whose answer picks the sound and the particles.
 */
#include "presentation/UpgradeButton.h"

#include "game/GameStatsController.h"
#include "game/UpgradeData.h"
#include "platform/core/TypeRegistry.h"
#include "presentation/GameSounds.h"

namespace game {

void UpgradeButtonVisualElements::SetVisualElementsOpacity(bool value) const {
    const platform::ColorRGBA colour{1, 1, 1, value ? 1.0f : inactiveAlphaValue};
    for (const auto& image : {selfImage, moneyTabImage, moneyTabIconImage})
        if (image) image->SetColor(colour);
    for (const auto& text : {upgradeStatNameText, upgradeLevelText, upgradePriceText})
        if (text) text->SetColor(colour);
    if (dimmer) dimmer->SetActive(!value);
}

void UpgradeButton::CheckData(platform::DataIssues& issues) const {
    if (!GetComponent<platform::Button>()) issues.Error("", "an upgrade button needs a Button on its object");
    // Negating the whole range also reports NaN, which fails both comparisons.
    if (!(inactiveAlphaValue >= 0 && inactiveAlphaValue <= 1))
        issues.Error("inactiveAlphaValue", "expected an alpha from 0 to 1");
    if (!visualElements.upgradeLevelText) issues.Error("visualElements/upgradeLevelText", "no text label given");
    if (!visualElements.upgradePriceText) issues.Error("visualElements/upgradePriceText", "no text label given");
}

void UpgradeButton::Awake() {
    // The visual elements' own alpha is not among their Fields, so without this copy they would
    // dim at the default 0.85.
    visualElements.SetInactiveAlphaValue(inactiveAlphaValue);
    button = GetComponent<platform::Button>();
    if (button) button->OnClick.Add({this, &UpgradeButton::OnClick});
    if (button) button->OnRefused.Add({this, &UpgradeButton::OnRefused});
}

void UpgradeButton::OnDestroy() {
    // Names the same object and method pairs that Awake added.
    if (button) button->OnClick.Remove({this, &UpgradeButton::OnClick});
    if (button) button->OnRefused.Remove({this, &UpgradeButton::OnRefused});
}

void UpgradeButton::UpdateState(std::int32_t levelIndex, float upgradePrice) {
    isMaxLevel = upgradePrice == -1;
    // Levels count from 1 on the screen.
    if (visualElements.upgradeLevelText) visualElements.upgradeLevelText->SetFormattedText("LVL {0}", levelIndex + 1);
    if (visualElements.upgradePriceText) {
        if (isMaxLevel)
            visualElements.upgradePriceText->SetText("MAX");
        else
            visualElements.upgradePriceText->SetFormattedText("{0}", upgradePrice);
    }
    // A price of 12.5 shows as 12.5 and costs 12.
    currentUpgradeGoldCost = TruncatePrice(upgradePrice);
}

void UpgradeButton::UpdateButtonClickability(std::int32_t currentGoldCount) {
    if (!IsActiveAndEnabled()) return;
    // At the top level the stored cost is -1, which even 0 gold covers, so the flag has to rule
    // the button out. At a cost of 12, 12 gold is enough and 11 is not.
    const bool clickable = currentGoldCount >= currentUpgradeGoldCost && !isMaxLevel;
    visualElements.SetVisualElementsOpacity(clickable);
    if (button) button->interactable = clickable;
}

void UpgradeButton::OnClick() {
    GameStatsController* stats = GameStatsController::Instance();
    GameSounds* sounds = GameSounds::Instance();
    // A missing stats controller counts as a refused purchase.
    if (!stats || !stats->TryBuyStatUpgrade(linkedStat, currentUpgradeGoldCost)) {
        if (sounds) sounds->Refused();
        return;
    }
    if (sounds) sounds->Purchased();
    if (visualElements.pressPsEffect) visualElements.pressPsEffect->Play();
}

void UpgradeButton::OnRefused() {
    if (GameSounds* sounds = GameSounds::Instance()) sounds->Refused();
}

REGISTER_COMPONENT(UpgradeButton);

}  // namespace game
