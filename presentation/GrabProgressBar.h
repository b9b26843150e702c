// GrabProgressBar: the pooled bar over an animal being grabbed. The animal that takes it from the
// pool sets what it follows and its offset, feeds it the grab progress and shows and hides it.
// The bar sticks to its animal without trailing, and hides itself at once when its displayed
// fill passes 0.99, whether the grab is over or not. A charging grab clicks at its start and at
// every fifth of its progress, each click higher (GameSounds.h).
#pragma once

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "presentation/ProgressBarBase.h"

#include <cstdint>

namespace game {

class GrabProgressBar final : public ProgressBarBase {
public:
    static constexpr float HIDE_ABOVE_FILL = 0.99f;
    static constexpr std::int32_t CHARGE_CLICKS = 5;

    template <class V>
    static void Fields(V& v, GrabProgressBar& c) {
        ProgressBarBase::Fields(v, c);
    }

    void SetFollowTarget(platform::Ref<platform::Transform> target) {
        followTarget = target;
        chargeClicks_ = 0;
    }
    platform::Transform* FollowTarget() const { return followTarget.Get(); }

protected:
    void Awake() override;
    // Without a target (or once it is gone) the bar neither fills nor moves.
    void Update() override;

private:
    void Test(float value);
    void ClickCharge();

    platform::Ref<platform::Transform> followTarget;
    std::int32_t chargeClicks_ = 0;  // of the grab now charging
};

}  // namespace game
