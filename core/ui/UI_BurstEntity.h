// UI_BurstEntity: one pooled image of a canvas burst. Told to fly, it moves its anchored position
// in a straight line toward a point over a duration, one step a frame, and stops once the
// duration has passed; the burst hides it about then.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "platform/ui/RectTransform.h"

namespace D_Framework {

class UI_BurstEntity final : public platform::Component {
public:
    // Flies from where it stands to `target` (an anchored position) over `duration` seconds; a
    // new flight replaces one under way.
    void MoveToTarget(platform::Vec2 target, float duration);

    platform::RectTransform* Rect() const { return rectTransform.Get(); }

protected:
    void Awake() override;

private:
    platform::Routine MoveRoutine(platform::Vec2 target, float duration);

    platform::Ref<platform::RectTransform> rectTransform;
    platform::RoutineHandle moveRoutine;
};

}  // namespace D_Framework
