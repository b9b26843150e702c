// GrabProgressBar: the pooled bar over an animal being grabbed. The animal that takes it from the
// pool sets what it follows and its offset, feeds it the grab progress and shows and hides it.
// The bar sticks to its animal without trailing, and hides itself at once when its displayed
// fill passes 0.99, whether the grab is over or not. A charging grab clicks at its start and at
// every fifth of its progress, each click higher (GameSounds.h).
//
// It also carries the animal's lock tag: while the beam covers an animal it is too weak for, the
// tag (a lock and the upgrade card's level the beam needs, "LVL 3") shows where the bar would be.
#pragma once

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/TextLabel.h"
#include "presentation/ProgressBarBase.h"

#include <cstdint>

namespace game {

class GrabProgressBar final : public ProgressBarBase {
public:
    static constexpr float HIDE_ABOVE_FILL = 0.99f;
    static constexpr std::int32_t CHARGE_CLICKS = 5;

    platform::Ref<platform::GameObject> lockTag;        // setting: shown by its scale; optional
    platform::Ref<platform::TextLabel> lockLevelText;  // setting: the level the beam needs; optional

    template <class V>
    static void Fields(V& v, GrabProgressBar& c) {
        ProgressBarBase::Fields(v, c);
        v("lockTag", c.lockTag);
        v("lockLevelText", c.lockLevelText);
    }

    // Shows the lock with the beam's level the animal needs, counted from 1 as the upgrade card
    // counts it; HideLock takes it away.
    void ShowLock(std::int32_t neededCardLevel);
    void HideLock();
    bool IsLockShown() const;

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
