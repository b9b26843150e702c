#include "core/storages/StringWeightedStorage.h"

#include "platform/core/TypeRegistry.h"

namespace D_Framework {

// Out of line so that this file, and with it the registration, is linked wherever the type is used.
StringWeightedStorage::~StringWeightedStorage() = default;

REGISTER_ASSET(StringWeightedStorage);

}  // namespace D_Framework
