// SaucerScaleJumpController: a short squash of the saucer's top and bottom parts every time an
// object arrives in the saucer (the beam's OnItemGrabbed). Both parts swell by scaleMultiplier
// over half of transitionDuration and shrink back over the other half. A squash is never
// restarted or queued: an arrival while one runs is not shown again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenHandle.h"

namespace game {

class SaucerRay;

class SaucerScaleJumpController final : public platform::Component {
public:
    platform::Ref<platform::Transform> saucerTop;
    platform::Ref<platform::Transform> saucerBottom;
    float scaleMultiplier = 1.5f;
    float transitionDuration = 0.5f;  // seconds of one whole squash, out and back

    template <class V>
    static void Fields(V& v, SaucerScaleJumpController& c) {
        v("saucerTop", c.saucerTop);
        v("saucerBottom", c.saucerBottom);
        v("scaleMultiplier", c.scaleMultiplier);
        v("transitionDuration", c.transitionDuration);
    }
    template <class O>
    static void Operations(O& o) {
        o("ScaleJump", &SaucerScaleJumpController::ScaleJump);
    }
    void CheckData(platform::DataIssues& issues) const;

    void ScaleJump();
    bool IsSquashing() const { return scaleChangeTween.IsActive(); }

protected:
    void Awake() override;

private:
    platform::Vec3 initialSaucerTopScale{1};
    platform::Vec3 initialSaucerBottomScale{1};
    platform::Ref<SaucerRay> saucerRay;
    platform::TweenHandle scaleChangeTween;
};

}  // namespace game
