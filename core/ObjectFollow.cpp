#include "core/ObjectFollow.h"

#include "platform/core/TypeRegistry.h"

namespace D_Framework {

// The rotation waits for the first follow step.
void ObjectFollow::Awake() {
    if (snapToPositionOnStart && target) SnapToPosition(*target);
}

REGISTER_COMPONENT(ObjectFollow);

}  // namespace D_Framework
