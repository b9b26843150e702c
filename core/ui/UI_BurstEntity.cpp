/*
 * Moves an image in a straight line with a per-frame routine, holding at most one flight at a time
 * through moveRoutine.
 */
#include "core/ui/UI_BurstEntity.h"

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>

namespace D_Framework {

void UI_BurstEntity::Awake() { rectTransform = GetComponent<platform::RectTransform>(); }

void UI_BurstEntity::MoveToTarget(platform::Vec2 target, float duration) {
    if (!rectTransform) return;  // not a canvas element: there is nothing to move
    // Two running flights would both write the position every frame.
    StopCoroutine(moveRoutine);
    moveRoutine = StartCoroutine(MoveRoutine(target, duration));
}

platform::Routine UI_BurstEntity::MoveRoutine(platform::Vec2 target, float duration) {
    const platform::Vec2 start = rectTransform->AnchoredPosition();
    float elapsed = 0;
    while (elapsed < duration) {
        co_await platform::NextFrame{};
        if (!rectTransform) co_return;
        elapsed += GetTime().deltaTime;
        // The clamp makes an overlong last frame land exactly on the target: 1.02 of 1 second
        // counts as 1.
        rectTransform->SetAnchoredPosition(start + (target - start) * std::clamp(elapsed / duration, 0.0f, 1.0f));
    }
}

REGISTER_COMPONENT(UI_BurstEntity);

}  // namespace D_Framework
