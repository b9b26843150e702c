/*
 * Runs a move and a fade side by side in one tween sequence, which switches the object off when it
 * ends. Awake looks up the label that the other methods share. The fade leaves the text at its
 * final alpha, so a reused popup needs ResetPopupState before Launch.
 */
#include "presentation/MoneyPopup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"

namespace game {

using platform::ColorRGBA;
using platform::Vec2;

void MoneyPopup::CheckData(platform::DataIssues& issues) const {
    WorldUIObjectBase::CheckData(issues);
    if (!GetComponent<platform::TextLabel>()) issues.Error("", "a money popup needs a TextLabel on its element");
    // Written as a negated comparison so that NaN is reported too.
    if (!(transitionData.transitionDuration >= 0))
        issues.Error("transitionData/transitionDuration", "expected seconds, 0 or more");
    if (!(fadeTransitionData.transitionDuration >= 0))
        issues.Error("fadeTransitionData/transitionDuration", "expected seconds, 0 or more");
}

void MoneyPopup::Awake() {
    WorldUIObjectBase::Awake();
    popupText = GetComponent<platform::TextLabel>();
}

void MoneyPopup::ResetPopupState() {
    if (!popupText) return;
    ColorRGBA colour = popupText->Color();
    colour.a = 1;
    popupText->SetColor(colour);
}

void MoneyPopup::Launch() {
    launchTween.Kill();
    launchTween = {};
    if (!rt || !popupText) return;
    auto& tweens = GetScene().Service<platform::TweenManager>();
    // The end is relative to the launch position: from (10, 20) an endValue of (0, 50) leads to
    // (10, 70), so the popup must be placed first.
    const platform::TweenHandle flight = tweens.DoVec2(
        [this] { return rt->AnchoredPosition(); }, [this](Vec2 position) { rt->SetAnchoredPosition(position); },
        rt->AnchoredPosition() + transitionData.endValue, transitionData.transitionDuration);
    const platform::TweenHandle fade =
        tweens
            .DoFade([this] { return popupText->Color(); }, [this](ColorRGBA colour) { popupText->SetColor(colour); },
                    fadeTransitionData.endValue, fadeTransitionData.transitionDuration)
            .SetEase(platform::Ease::OutCubic);
    // Join starts the fade together with the flight, so the longer of the two sets the end: 1 s
    // and 0.5 s give 1 s.
    launchTween = tweens.Sequence().Append(flight).Join(fade).SetLink(*this).OnComplete(
        [this] { GetGameObject().SetActive(false); });
}

REGISTER_COMPONENT(MoneyPopup);

}  // namespace game
