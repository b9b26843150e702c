// UI_ProgressBarController: fills a canvas image toward a target, either eased frame by frame
// until it is close enough, or along an easing curve over a fixed time. One fill runs at a time;
// a new one replaces it. Scenes drive it through scene actions (SetFillRate, Fill); the game's own
// code does not call it.
#pragma once

#include "core/ui/EasingFunctionType.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Image.h"

namespace D_Framework {

class UI_ProgressBarController final : public platform::Component {
public:
    // How close the eased fill comes to its target before it stops.
    static constexpr float FILL_PRECISION_DELTA = 0.005f;

    platform::Ref<platform::Image> fillImage;  // its fill amount is the bar
    float fillSpeed = 1;                       // per second: the share of the way left that the eased fill covers
    float targetProgress = 0;

    template <class V>
    static void Fields(V& v, UI_ProgressBarController& c) {
        v("fillImage", c.fillImage);
        v("fillSpeed", c.fillSpeed);
        v("targetProgress", c.targetProgress);
    }
    template <class O>
    static void Operations(O& o) {
        o("SetFillRate", &UI_ProgressBarController::SetFillRate);
        o("Fill", &UI_ProgressBarController::Fill);
    }
    void CheckData(platform::DataIssues& issues) const;

    // Sets the target; with forceFill the bar shows it at once.
    void SetFillRate(float completion, bool forceFill);
    // Fills toward the target: over `duration` seconds along the easing curve with overTime,
    // else eased by fillSpeed (the other two arguments unused).
    void Fill(bool overTime, float duration, EasingFunctionType easingFunctionType);

private:
    void StartFillRoutine();
    void StartFillOverTimeRoutine(float duration, EasingFunctionType easingFunctionType);
    platform::Routine FillRoutine(float _targetProgress);
    platform::Routine FillOverTimeRoutine(float _targetProgress, float _duration,
                                          EasingFunctionType _easingFunctionType);
    static void EvaluateProgress(EasingFunctionType tweeningFunctionType, float& progress);

    platform::RoutineHandle fillRoutine;
};

}  // namespace D_Framework
