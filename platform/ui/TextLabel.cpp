#include "platform/ui/TextLabel.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

REGISTER_COMPONENT(TextLabel);

}  // namespace platform
