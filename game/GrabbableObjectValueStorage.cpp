#include "game/GrabbableObjectValueStorage.h"

#include "platform/core/TypeRegistry.h"

namespace game {

float GrabbableObjectValueStorage::GetValue(GrabbableObjectType _grabbableObjectType) const {
    for (const GrabbableObjectData& element : elements)
        if (element.grabbableObjectType == _grabbableObjectType) return element.value;
    return -1;
}

REGISTER_ASSET(GrabbableObjectValueStorage);

}  // namespace game
