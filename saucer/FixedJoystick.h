// FixedJoystick: the joystick whose pad stays where the layout puts it. It adds nothing to
// Joystick; a scene names it to choose the fixed pad instead of FloatingJoystick.
#pragma once

#include "saucer/Joystick.h"

namespace game {

class FixedJoystick final : public Joystick {
public:
    template <class V>
    static void Fields(V& v, FixedJoystick& c) {
        Joystick::Fields(v, c);
    }
};

}  // namespace game
