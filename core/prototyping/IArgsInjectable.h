// IArgsInjectable: the interface of whatever takes a designer's list of typed arguments.
#pragma once

#include "core/prototyping/VisualActionArgs.h"

namespace D_Framework::VisualPrototyping {

class IArgsInjectable {
public:
    virtual ~IArgsInjectable() = default;
    virtual void InjectArgs(const VisualActionArgs& args) = 0;
};

}  // namespace D_Framework::VisualPrototyping
