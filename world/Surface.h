// Surface: ground that grabbable objects stand on. It is an interaction area for them so that
// a level can tell its walkable ground apart, and has no behaviour of its own.
#pragma once

#include "world/GrabbableObject.h"
#include "world/InteractableAreaBase.h"

namespace game {

class Surface final : public InteractableAreaBase<GrabbableObject> {
public:
    template <class V>
    static void Fields(V& v, Surface& c) {
        InteractableAreaFields(v, c);
    }

    void Interact(GrabbableObject& /*interactionTarget*/) override {}
    void StopInteraction(GrabbableObject& /*interactionTarget*/) override {}
};

}  // namespace game
