// GrabbableObjectData: the gold one object of a kind yields, as an object-value table lists it.
#pragma once

#include "game/GrabbableObjectType.h"

namespace game {

struct GrabbableObjectData {
    GrabbableObjectType grabbableObjectType = GrabbableObjectType::Hen;
    float value = 0;

    template <class V>
    static void Fields(V& v, GrabbableObjectData& c) {
        v("grabbableObjectType", c.grabbableObjectType);
        v("value", c.value);
    }
};

}  // namespace game
