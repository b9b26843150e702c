/*
 * Turns a click into OnClick or OnRefused, judged when the click arrives, canvas groups included;
 * a button that is not active and enabled raises neither.
 */
#include "platform/ui/Button.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

bool Button::IsInteractable() const { return interactable && CanvasGroup::StateAt(GetGameObject()).interactable; }

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled()) return;
    if (IsInteractable())
        OnClick.Invoke();
    else
        OnRefused.Invoke();
}

REGISTER_COMPONENT(Button);

}  // namespace platform
