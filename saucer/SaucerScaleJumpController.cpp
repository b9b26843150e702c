/*
 * Swells the saucer's two parts and brings them back, working from rest scales read once in Awake.
 * Awake has to run before the first ScaleJump, as each tween target is computed from those stored
 * scales and not from a part's current size. The ray's event and the developer command both lead
 * to ScaleJump, where the stored tween handle turns a call away while a sequence is active.
 */
#include "saucer/SaucerScaleJumpController.h"

#include "platform/core/DeveloperCommands.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/TweenManager.h"
#include "saucer/SaucerRay.h"

namespace game {

void SaucerScaleJumpController::CheckData(platform::DataIssues& issues) const {
    if (!saucerTop) issues.Error("saucerTop", "the saucer's upper part is missing");
    if (!saucerBottom) issues.Error("saucerBottom", "the saucer's lower part is missing");
    // Written as a negation so that NaN, which fails every comparison, is reported too.
    if (!(scaleMultiplier > 0)) issues.Error("scaleMultiplier", "expected a factor above 0");
    if (!(transitionDuration >= 0)) issues.Error("transitionDuration", "a duration cannot be negative");
}

void SaucerScaleJumpController::Awake() {
    if (saucerTop) initialSaucerTopScale = saucerTop->LocalScale();
    if (saucerBottom) initialSaucerBottomScale = saucerBottom->LocalScale();
    saucerRay = GetComponentInChildren<SaucerRay>(true);
    // The saucer lives for the whole game: the subscription is never taken back.
    if (saucerRay) saucerRay->OnItemGrabbed.Add({this, &SaucerScaleJumpController::ScaleJump});
}

void SaucerScaleJumpController::ScaleJump() {
    if (scaleChangeTween.IsActive()) return;
    if (!saucerTop || !saucerBottom) return;
    auto& tweens = GetScene().Service<platform::TweenManager>();
    const float half = transitionDuration * 0.5f;
    // Join runs beside the Append before it, so both parts move together: with the defaults, 0.25
    // s up to 1.5 times the rest scale and 0.25 s back.
    scaleChangeTween = tweens.Sequence()
                           .Append(tweens.DoScale(*saucerTop, initialSaucerTopScale * scaleMultiplier, half))
                           .Join(tweens.DoScale(*saucerBottom, initialSaucerBottomScale * scaleMultiplier, half))
                           .Append(tweens.DoScale(*saucerTop, initialSaucerTopScale, half))
                           .Join(tweens.DoScale(*saucerBottom, initialSaucerBottomScale, half));
}

REGISTER_COMPONENT(SaucerScaleJumpController);
REGISTER_DEVELOPER_COMMAND(ScaleJump, [] {
    if (platform::Scene* scene = platform::Scene::Current())
        if (auto* squash = scene->FindComponent<SaucerScaleJumpController>()) squash->ScaleJump();
});

}  // namespace game
