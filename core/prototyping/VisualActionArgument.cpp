/*
 * Registers the seven concrete argument classes; LINKED_ARGUMENT_TYPES refers to them by name as
 * text, so renaming a class means changing its link too.
 */
#include "core/prototyping/VisualActionArgument.h"

#include "platform/core/TypeRegistry.h"

namespace D_Framework::VisualPrototyping {

REGISTER_ASSET(VisualActionIntArgument);
REGISTER_ASSET(VisualActionFloatArgument);
REGISTER_ASSET(VisualActionBoolArgument);
REGISTER_ASSET(VisualActionStringArgument);
REGISTER_ASSET(VisualActionVector3Argument);
REGISTER_ASSET(VisualActionVector2Argument);
REGISTER_ASSET(VisualActionColorArgument);

}  // namespace D_Framework::VisualPrototyping
