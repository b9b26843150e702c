// FloatingJoystick: the joystick the game shows. Its own rectangle is the touch area (the lower
// part of the screen, as the layout makes it); the pad stays hidden until a press there, then
// appears centred on the press, and hides again on the release. The input and the events are
// those of Joystick: the press itself, at the pad's centre, gives no deflection.
#pragma once

#include "saucer/Joystick.h"

namespace game {

class FloatingJoystick final : public Joystick {
public:
    template <class V>
    static void Fields(V& v, FloatingJoystick& c) {
        Joystick::Fields(v, c);
    }

    void OnPointerDown(const platform::PointerEventData& eventData) override;
    void OnPointerUp(const platform::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    // Moves the pad so that its centre lies under the screen point.
    void CentrePadOn(platform::Vec2 screenPoint);
    void ShowPad(bool shown);
};

}  // namespace game
