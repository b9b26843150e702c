/*
 * Turns an argument kind into a fresh argument object through the create function of its linked
 * type.
 */
#include "core/prototyping/VisualActionArgumentFactory.h"

#include "platform/core/TypeRegistry.h"

namespace D_Framework::VisualPrototyping {

std::shared_ptr<VisualActionArgument> VisualActionArgumentFactory::GetElement(VisualActionArgType visualArgumentType) {
    const platform::AssetType* linked = VisualActionExtensions::GetLinkedArgumentType(visualArgumentType);
    if (!linked) return nullptr;
    // The cast yields null when the created asset is not an argument.
    return std::dynamic_pointer_cast<VisualActionArgument>(linked->create());
}

}  // namespace D_Framework::VisualPrototyping
