/*
 * Folds group settings from the topmost ancestor down to an element: StateAt recurses to the top
 * first, then Combine applies one level at a time on the way back.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>

namespace platform {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

CanvasGroup::State CanvasGroup::Combine(const State& above, const CanvasGroup* group) {
    if (!group || !group->Enabled()) return above;
    const State base = group->ignoreParentGroups ? State{} : above;
    // Clamped here as well because Fields exposes alpha_ directly, past SetAlpha; a stored 1.5
    // counts as 1.
    return {base.alpha * std::clamp(group->alpha_, 0.0f, 1.0f), base.interactable && group->interactable,
            base.blocksRaycasts && group->blocksRaycasts};
}

CanvasGroup::State CanvasGroup::StateAt(const GameObject& object) {
    const Transform* parent = object.GetTransform().Parent();
    const State above = parent ? StateAt(parent->GetGameObject()) : State{};
    return Combine(above, object.GetComponent<CanvasGroup>());
}

REGISTER_COMPONENT(CanvasGroup);

}  // namespace platform
