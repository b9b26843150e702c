#include "saucer/FloatingJoystick.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace game {

using platform::RectLayout;
using platform::RectTransform;
using platform::Vec2;

void FloatingJoystick::Awake() {
    Joystick::Awake();
    ShowPad(false);
}

void FloatingJoystick::OnPointerDown(const platform::PointerEventData& eventData) {
    // Without a canvas the stick takes no input, so there is no pad to show either.
    if (GetCanvas() && background) {
        CentrePadOn(eventData.position);
        ShowPad(true);
    }
    Joystick::OnPointerDown(eventData);
}

void FloatingJoystick::OnPointerUp(const platform::PointerEventData& eventData) {
    ShowPad(false);
    Joystick::OnPointerUp(eventData);
}

void FloatingJoystick::CentrePadOn(Vec2 screenPoint) {
    const platform::Transform* parent = background->GetTransform().Parent();
    if (!parent) return;
    // The anchored position is an offset in the parent's space, and that space maps to the
    // canvas without rotation: moving the pivot by a distance in the parent's space moves it
    // by the same anchored distance.
    const RectLayout parentLayout = RectTransform::LayoutOf(parent->GetGameObject());
    const Vec2 target = parentLayout.FromCanvas(GetCanvas()->ScreenToCanvas(screenPoint));
    const Vec2 current = parentLayout.FromCanvas(background->Layout().ToCanvas(Vec2{0}));
    background->SetAnchoredPosition(background->AnchoredPosition() + (target - current));
}

void FloatingJoystick::ShowPad(bool shown) {
    if (background) background->GetGameObject().SetActive(shown);
}

REGISTER_COMPONENT(FloatingJoystick);

}  // namespace game
