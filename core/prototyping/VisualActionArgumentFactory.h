// VisualActionArgumentFactory: makes a new argument of the class a VisualActionArgType is linked to.
#pragma once

#include "core/prototyping/VisualActionArgType.h"
#include "core/prototyping/VisualActionArgument.h"

#include <memory>

namespace D_Framework::VisualPrototyping {

class VisualActionArgumentFactory {
public:
    // A new argument of the linked class; null when the value has no link, or its link names no
    // argument class.
    static std::shared_ptr<VisualActionArgument> GetElement(VisualActionArgType visualArgumentType);
};

}  // namespace D_Framework::VisualPrototyping
