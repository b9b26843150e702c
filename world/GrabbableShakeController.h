// GrabbableShakeController: makes a grabbable animal tremble while the beam pulls at it. While the
// beam covers it, a model node is turned away from its rest rotation by a fresh random angle on
// each axis every frame, up to shakeStrength degrees times a multiplier that follows the grab's
// progress through shakeStrengthCurve. It stops when the beam leaves or the lift begins, and the
// model keeps the last turn it was given.
//
// The angles come from the global random source. The notices of the GrabbableObject beside it are
// followed from creation to destruction; without one, those of the TutorialGrabbableObject, all but
// the beam leaving: the tutorial's object keeps shaking after the beam leaves, until its lift.
#pragma once

#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "world/GrabbableObject.h"
#include "world/TutorialGrabbableObject.h"

namespace game {

class GrabbableShakeController final : public platform::Component {
public:
    platform::Ref<platform::Transform> target;    // the node that is shaken (the animal's model); setting
    float shakeStrength = 0;                      // degrees per axis at multiplier 1; setting
    platform::AnimationCurve shakeStrengthCurve;  // grab progress 0..1 -> multiplier; setting

    template <class V>
    static void Fields(V& v, GrabbableShakeController& c) {
        v("target", c.target);
        v("shakeStrength", c.shakeStrength);
        v("shakeStrengthCurve", c.shakeStrengthCurve);
    }
    void CheckData(platform::DataIssues& issues) const;

    bool IsShaking() const { return isShaking; }
    float ShakeMultiplier() const { return shakeMultiplier; }
    platform::Vec3 InitialRotation() const { return initialRotation; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartShaking() { isShaking = true; }
    void StopShaking() { isShaking = false; }
    void SetShakeMultiplier(float data);
    // Subscribes to (true) or unsubscribes from (false) the item's notices; the beam leaving only
    // when `hearsBeamLeaving`.
    template <class Item>
    void Follow(Item& item, bool hearsBeamLeaving, bool follow);

    float shakeMultiplier = 0;  // 0 until the first progress notice
    platform::Vec3 initialRotation{0};
    bool isShaking = false;
    // The item whose notices are followed, one of the two.
    platform::Ref<GrabbableObject> grabbable;
    platform::Ref<TutorialGrabbableObject> tutorialObject;
};

}  // namespace game
