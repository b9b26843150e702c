// Wall: marks a solid object (a fence, the recycler) that stops an animal walking in straight
// lines (AnimalSimpleMovementController) as soon as the two touch.
#pragma once

#include "platform/core/Component.h"

namespace game {

class Wall final : public platform::Component {
public:
    template <class V>
    static void Fields(V& /*v*/, Wall& /*c*/) {}
};

}  // namespace game
