/*
 * Resolves an argument kind to its registered asset type in two lookups: the link table gives a
 * class name, and the type registry gives the type behind that name.
 */
#include "core/prototyping/VisualActionArgType.h"

#include "platform/core/TypeRegistry.h"

#include <algorithm>

namespace D_Framework::VisualPrototyping {

const platform::AssetType* VisualActionExtensions::GetLinkedArgumentType(VisualActionArgType visualActionArgType) {
    const auto link = std::find_if(LINKED_ARGUMENT_TYPES.begin(), LINKED_ARGUMENT_TYPES.end(),
                                   [&](const auto& linked) { return linked.value == visualActionArgType; });
    // A number cast to the enum but absent from the table, such as 7, ends here as null.
    return link == LINKED_ARGUMENT_TYPES.end() ? nullptr : platform::TypeRegistry::FindAsset(link->linkedArgumentType);
}

}  // namespace D_Framework::VisualPrototyping
