// UpgradeButton: one button of the upgrade panel. It shows the level of its stat ("LVL 2") and
// the price of the next one, or "MAX" at the top level; greys itself out (its parts at the
// inactive alpha, the dimmer laid over it) while the gold does not cover the price; and buys the
// upgrade when pressed, with a burst of particles when the purchase goes through.
//
// The HUD drives it: every stat change brings the new level and price (UpdateState), every gold
// change the clickability (UpdateButtonClickability), which a button whose object is inactive
// ignores until a gold change finds it active again.
#pragma once

#include "game/GameStatType.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>

namespace game {

// The parts of an upgrade button that show whether it can be pressed.
struct UpgradeButtonVisualElements {
    platform::Ref<platform::Image> selfImage;
    platform::Ref<platform::Image> iconImage;  // keeps its colour
    platform::Ref<platform::Image> moneyTabImage;
    platform::Ref<platform::Image> moneyTabIconImage;
    platform::Ref<platform::TextLabel> upgradeStatNameText;  // authored, never written
    platform::Ref<platform::TextLabel> upgradeLevelText;
    platform::Ref<platform::TextLabel> upgradePriceText;
    platform::Ref<platform::GameObject> dimmer;  // laid over the button while it cannot be pressed
    platform::Ref<platform::ParticleEffect> pressPsEffect;

    template <class V>
    static void Fields(V& v, UpgradeButtonVisualElements& c) {
        v("selfImage", c.selfImage);
        v("iconImage", c.iconImage);
        v("moneyTabImage", c.moneyTabImage);
        v("moneyTabIconImage", c.moneyTabIconImage);
        v("upgradeStatNameText", c.upgradeStatNameText);
        v("upgradeLevelText", c.upgradeLevelText);
        v("upgradePriceText", c.upgradePriceText);
        v("dimmer", c.dimmer);
        v("pressPsEffect", c.pressPsEffect);
    }

    // Fully opaque white when true, white at the inactive alpha when false (the icon keeps its
    // colour); the dimmer shows when false.
    void SetVisualElementsOpacity(bool value) const;
    void SetInactiveAlphaValue(float _inactiveAlphaValue) { inactiveAlphaValue = _inactiveAlphaValue; }

private:
    float inactiveAlphaValue = 0.85f;
};

class UpgradeButton final : public platform::Component {
public:
    GameStatType linkedStat = GameStatType::BeamRadius;
    UpgradeButtonVisualElements visualElements;
    float inactiveAlphaValue = 0.85f;

    template <class V>
    static void Fields(V& v, UpgradeButton& c) {
        v("linkedStat", c.linkedStat);
        v("visualElements", c.visualElements);
        v("inactiveAlphaValue", c.inactiveAlphaValue);
    }
    void CheckData(platform::DataIssues& issues) const;

    // A new level (counted from 0) and the price of the next one; -1 marks the top level.
    void UpdateState(std::int32_t levelIndex, float upgradePrice);
    // Clickable when the gold covers the price and the stat is not at its top level.
    void UpdateButtonClickability(std::int32_t currentGoldCount);
    // The price of the next level in whole gold; -1 at the top level.
    std::int32_t CurrentUpgradeGoldCost() const { return currentUpgradeGoldCost; }
    bool IsMaxLevel() const { return isMaxLevel; }
    bool IsClickable() const { return button && button->interactable; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();
    void OnRefused();

    platform::Ref<platform::Button> button;  // on the same object
    std::int32_t currentUpgradeGoldCost = -1;
    bool isMaxLevel = false;
};

}  // namespace game
