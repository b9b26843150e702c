// VisualActionArgs: a designer's list of typed arguments (a data asset), read by position.
#pragma once

#include "core/prototyping/VisualActionArgument.h"
#include "platform/core/Fields.h"

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

namespace D_Framework::VisualPrototyping {

class VisualActionArgs final : public platform::DataAsset {
public:
    std::vector<platform::AssetRef<VisualActionArgument>> args;

    template <class V>
    static void Fields(V& v, VisualActionArgs& c) {
        v("args", c.args);
    }

    // The value of args[index] as T; nothing when that entry names no argument. Asking for another
    // type than the argument holds, or past the end, is the caller's error and throws
    // (std::bad_variant_access, std::out_of_range).
    template <class T>
    std::optional<T> GetArgumentValueAs(std::size_t index) const {
        const auto& argument = args.at(index);
        if (!argument) return std::nullopt;
        return std::get<T>(argument->GetArgumentValue());
    }
};

}  // namespace D_Framework::VisualPrototyping
