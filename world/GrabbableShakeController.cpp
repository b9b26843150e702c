/*
 * Turns the notices of a grabbable item on the same object into random turns of a model node.
 * Awake stores the rest rotation and subscribes; the notices then change just a flag and a
 * multiplier, which Update reads to write the angles. OnDestroy goes through the same Follow code
 * as Awake, so what was added is what gets removed.
 */
#include "world/GrabbableShakeController.h"

#include "platform/core/Callback.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

namespace game {

void GrabbableShakeController::CheckData(platform::DataIssues& issues) const {
    if (!target) issues.Error("target", "the node to shake is missing");
    // Written as a negated comparison so that NaN is reported too.
    if (!(shakeStrength >= 0)) issues.Error("shakeStrength", "must be 0 or more");
}

void GrabbableShakeController::Awake() {
    // Euler angles are read back each in 0..360 already.
    if (target) initialRotation = target->LocalEulerAngles();
    grabbable = GetComponent<GrabbableObject>();
    if (grabbable) {
        Follow(*grabbable, true, true);
        // Returning here leaves tutorialObject null, so OnDestroy unsubscribes from one item, not
        // two.
        return;
    }
    tutorialObject = GetComponent<TutorialGrabbableObject>();
    if (tutorialObject) Follow(*tutorialObject, false, true);
}

void GrabbableShakeController::OnDestroy() {
    if (grabbable) Follow(*grabbable, true, false);
    if (tutorialObject) Follow(*tutorialObject, false, false);
}

template <class Item>
void GrabbableShakeController::Follow(Item& item, bool hearsBeamLeaving, bool follow) {
    // Generic because the callbacks differ in type: progress carries a float, the other notices
    // nothing.
    const auto toggle = [follow](auto& event, auto callback) {
        if (follow)
            event.Add(callback);
        else
            event.Remove(callback);
    };
    toggle(item.OnInteractionStarted, platform::Callback<void()>{this, &GrabbableShakeController::StartShaking});
    if (hearsBeamLeaving)
        toggle(item.OnInteractionStopped, platform::Callback<void()>{this, &GrabbableShakeController::StopShaking});
    toggle(item.OnGrabStarted, platform::Callback<void()>{this, &GrabbableShakeController::StopShaking});
    toggle(item.OnGrabProgressChanged,
           platform::Callback<void(float)>{this, &GrabbableShakeController::SetShakeMultiplier});
}

void GrabbableShakeController::SetShakeMultiplier(float data) { shakeMultiplier = shakeStrengthCurve.Evaluate(data); }

void GrabbableShakeController::Update() {
    if (!isShaking || !target) return;
    // Drawn in this order: x, y, z.
    const float x = platform::Random::Range(-shakeStrength, shakeStrength);
    const float y = platform::Random::Range(-shakeStrength, shakeStrength);
    const float z = platform::Random::Range(-shakeStrength, shakeStrength);
    // Added to the rest rotation, not the current one, so turns never build up. With strength 10,
    // a draw of -4 and multiplier 0.5, x ends 2 degrees below rest.
    target->SetLocalEulerAngles(initialRotation + platform::Vec3{x, y, z} * shakeMultiplier);
}

REGISTER_COMPONENT(GrabbableShakeController);

}  // namespace game
