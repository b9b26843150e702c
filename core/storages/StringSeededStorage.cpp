#include "core/storages/StringSeededStorage.h"

#include "platform/core/TypeRegistry.h"

namespace D_Framework {

// Out of line so that this file, and with it the registration, is linked wherever the type is used.
StringSeededStorage::~StringSeededStorage() = default;

REGISTER_ASSET(StringSeededStorage);

}  // namespace D_Framework
