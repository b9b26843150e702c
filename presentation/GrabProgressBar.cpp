/*
 * Evaluates a grab bar's fill and moves it to its followed transform on each update, hiding it
 * through a listener on fill changes.
 */
#include "presentation/GrabProgressBar.h"

#include "platform/core/TypeRegistry.h"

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
}

void GrabProgressBar::Test(float value) {
    // Strictly above: a fill of exactly 0.99 leaves the bar shown.
    if (value > HIDE_ABOVE_FILL) ToggleProgressBarScale(false, 0);
}

REGISTER_COMPONENT(GrabProgressBar);

}  // namespace game
