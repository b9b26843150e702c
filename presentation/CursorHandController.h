// CursorHandController: the pointing hand of the tutorial, on a canvas element. It wiggles
// without end between its two poses (the start and the end pose of rotationTransitionData), and
// plays a tap routine of three taps on request: shown, tap down and up three times, back in the
// start pose at once and hidden. A tap routine lasts 1.05 times the length asked for.
//
// Game code does not call its operations: a scene calls them through its actions, with the
// argument given in the data. The upgrade launch plays only once until its flag is reset.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "platform/ui/RectTransform.h"
#include "presentation/TransitionData.h"

namespace game {

class CursorHandController final : public platform::Component {
public:
    // The two poses as Euler degrees; the duration is one half of the wiggle, in seconds.
    TransitionData<platform::Vec3> rotationTransitionData;

    template <class V>
    static void Fields(V& v, CursorHandController& c) {
        v("rotationTransitionData", c.rotationTransitionData);
    }
    template <class O>
    static void Operations(O& o) {
        o("LaunchStartTutorialSequence", &CursorHandController::LaunchStartTutorialSequence);
        o("LaunchUpgradeTutorialSequence", &CursorHandController::LaunchUpgradeTutorialSequence);
        o("ResetUpgradeRoutineFlag", &CursorHandController::ResetUpgradeRoutineFlag);
        o("SetTutorialHandPosition", &CursorHandController::SetTutorialHandPosition);
        o("ResetTutorialHandPosition", &CursorHandController::ResetTutorialHandPosition);
    }
    void CheckData(platform::DataIssues& issues) const;

    // Plays the tap routine on every call; routines may overlap.
    void LaunchStartTutorialSequence(float sequenceLength);
    // Plays the tap routine the first time only, until ResetUpgradeRoutineFlag.
    void LaunchUpgradeTutorialSequence(float sequenceLength);
    void ResetUpgradeRoutineFlag() { upgradeTapRoutinePlayed = false; }
    // Places the hand (its anchored position) in the end pose.
    void SetTutorialHandPosition(platform::Vec3 position);
    // Back to its origin in the start pose.
    void ResetTutorialHandPosition();

    bool IsHandShown() const;
    bool UpgradeTapRoutinePlayed() const { return upgradeTapRoutinePlayed; }

protected:
    void Awake() override;

private:
    // True: the start pose; false: the end pose. At once for a duration of 0, else as a tween.
    void ToggleClick(bool value, float duration);
    void ToggleCursorHand(bool value);
    platform::Routine TutorialRoutine(float routineDuration);

    platform::Ref<platform::RectTransform> rt;
    bool upgradeTapRoutinePlayed = false;
};

}  // namespace game
