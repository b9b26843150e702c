/*
 * Animates the hand by rotating it between two poses and shows or hides it by scale. Awake starts
 * the endless wiggle; the launch operations start TutorialRoutine as a coroutine, which alternates
 * ToggleClick with waits of the same length. The wiggle and the taps rotate the same transform
 * through the tween service. Placing or resetting the hand also sets its pose at once.
 */
#include "presentation/CursorHandController.h"

#include "core/Yield_Utilities.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/TweenManager.h"
#include "presentation/ShownByScale.h"

namespace game {

namespace {

// Each tap is two steps of this part of the routine's length; three taps make 1.05 of it.
constexpr float TAP_STEP_PART = 0.175f;
constexpr int TAP_COUNT = 3;

}  // namespace

void CursorHandController::CheckData(platform::DataIssues& issues) const {
    if (!GetComponent<platform::RectTransform>()) issues.Error("", "the hand needs a RectTransform");
    // Written as a negated comparison so that a NaN duration is reported as well as 0 and negative
    // ones.
    if (!(rotationTransitionData.transitionDuration > 0))
        issues.Error("rotationTransitionData/transitionDuration", "the wiggle needs a duration above 0");
}

void CursorHandController::Awake() {
    rt = GetComponent<platform::RectTransform>();
    auto& tweens = GetScene().Service<platform::TweenManager>();
    platform::Transform& transform = GetTransform();
    // Each of the two rotations takes the whole configured duration, so a value of 0.5 gives one
    // full wiggle per second.
    const float half = rotationTransitionData.transitionDuration;
    tweens.Sequence()
        .Append(tweens.DoRotate(transform, rotationTransitionData.endValue, half))
        .Append(tweens.DoRotate(transform, rotationTransitionData.startValue, half))
        .SetLoops(-1);
}

void CursorHandController::LaunchStartTutorialSequence(float sequenceLength) {
    StartCoroutine(TutorialRoutine(sequenceLength));
}

void CursorHandController::LaunchUpgradeTutorialSequence(float sequenceLength) {
    // The flag is set at launch, not when the routine ends, so a second call during the taps is
    // ignored too.
    if (upgradeTapRoutinePlayed) return;
    StartCoroutine(TutorialRoutine(sequenceLength));
    upgradeTapRoutinePlayed = true;
}

void CursorHandController::SetTutorialHandPosition(platform::Vec3 position) {
    // The anchored position is two-dimensional, so the z given in the scene data is dropped.
    if (rt) rt->SetAnchoredPosition({position.x, position.y});
    ToggleClick(false, 0);
}

void CursorHandController::ResetTutorialHandPosition() {
    if (rt) rt->SetAnchoredPosition({0, 0});
    ToggleClick(true, 0);
}

bool CursorHandController::IsHandShown() const { return IsShownByScale(GetTransform()); }

void CursorHandController::ToggleClick(bool value, float duration) {
    const platform::Vec3 pose = value ? rotationTransitionData.startValue : rotationTransitionData.endValue;
    platform::Transform& transform = GetTransform();
    // A duration of 0 bypasses the tween service, so the pose holds as soon as the call returns.
    if (duration == 0) {
        transform.SetEulerAngles(pose);
        return;
    }
    // Earlier rotations are left to run; the newest one ends last.
    GetScene().Service<platform::TweenManager>().DoRotate(transform, pose, duration);
}

void CursorHandController::ToggleCursorHand(bool value) { ShowByScale(GetTransform(), value); }

platform::Routine CursorHandController::TutorialRoutine(float routineDuration) {
    // For a requested length of 2 seconds a step is 0.35, and the six waits below add up to 2.1.
    const float step = TAP_STEP_PART * routineDuration;
    const auto& wait = D_Framework::Yield_Utilities::Get(step);
    ToggleCursorHand(true);
    // Each tap turns to the start pose and then to the end pose, waiting one step after each so
    // that a turn has its full time before the next begins.
    for (int tap = 0; tap < TAP_COUNT; ++tap) {
        ToggleClick(true, step);
        co_await wait;
        ToggleClick(false, step);
        co_await wait;
    }
    ToggleClick(true, 0);
    ToggleCursorHand(false);
}

REGISTER_COMPONENT(CursorHandController);

}  // namespace game
