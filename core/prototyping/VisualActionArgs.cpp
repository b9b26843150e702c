/*
 * Enters the argument list in the type registry as an asset type.
 */
#include "core/prototyping/VisualActionArgs.h"

#include "platform/core/TypeRegistry.h"

namespace D_Framework::VisualPrototyping {

REGISTER_ASSET(VisualActionArgs);

}  // namespace D_Framework::VisualPrototyping
