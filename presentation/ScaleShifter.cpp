/*
 * Builds one endless scale sequence in Awake, which the tween manager then drives without
 * per-frame code here.
 */
#include "presentation/ScaleShifter.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/TweenManager.h"

namespace game {

void ScaleShifter::CheckData(platform::DataIssues& issues) const {
    if (!GetComponent<platform::RectTransform>()) issues.Error("", "a pulsing element needs a RectTransform");
    if (!(transitionData.transitionDuration > 0))
        issues.Error("transitionData/transitionDuration", "the pulse needs a duration above 0");
}

void ScaleShifter::Awake() {
    rt = GetComponent<platform::RectTransform>();
    if (!rt) return;
    auto& tweens = GetScene().Service<platform::TweenManager>();
    platform::Transform& transform = GetTransform();
    // The start scale is not applied up front: it is first reached at the end of the first cycle.
    // With 0.5 s per half, a full pulse takes 1 s.
    tweens.Sequence()
        .Append(tweens.DoScale(transform, transitionData.endValue, transitionData.transitionDuration))
        .Append(tweens.DoScale(transform, transitionData.startValue, transitionData.transitionDuration))
        .SetLoops(-1);
}

REGISTER_COMPONENT(ScaleShifter);

}  // namespace game
