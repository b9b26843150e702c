/*
 * While its target lives, the bar each frame evaluates its fill, moves onto the target and then
 * lets the charge click.
 */
#include "presentation/GrabProgressBar.h"

#include "platform/core/TypeRegistry.h"
#include "presentation/GameSounds.h"

namespace game {

void GrabProgressBar::Awake() {
    ProgressBarBase::Awake();
    OnFillAmountChanged.Add({this, &GrabProgressBar::Test});
}

void GrabProgressBar::Update() {
    const platform::Transform* target = followTarget.Get();
    if (!target) return;
    EvaluateFill();
    SetPosition(target->Position());
    ClickCharge();
}

void GrabProgressBar::ClickCharge() {
    if (targetProgress <= 0) {
        chargeClicks_ = 0;
        return;
    }
    if (targetProgress >= 1) return;  // lifted: the lift has its own sound
    // Dropping the fraction puts the first click at the very start: progress 0.05 gives 1, 0.5
    // gives 3 and 0.9 gives 5.
    const auto reached = 1 + static_cast<std::int32_t>(targetProgress * CHARGE_CLICKS);
    if (reached <= chargeClicks_) return;
    chargeClicks_ = reached;
    if (GameSounds* sounds = GameSounds::Instance()) sounds->GrabCharged(reached);
}

void GrabProgressBar::Test(float value) {
    if (value > HIDE_ABOVE_FILL) ToggleProgressBarScale(false, 0);
}

REGISTER_COMPONENT(GrabProgressBar);

}  // namespace game
