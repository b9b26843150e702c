// VisualActionArgType: the kinds of typed argument a designer can author beside visual actions,
// each linked to the argument class it creates (see VisualActionArgumentFactory).
#pragma once

#include "platform/core/Fields.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {
struct AssetType;
}

namespace D_Framework::VisualPrototyping {

enum class VisualActionArgType : std::int32_t {
    Int = 0,
    Float = 1,
    Bool = 2,
    String = 3,
    Vector3 = 4,
    Vector2 = 5,
    Color = 6
};

// Links a value of VisualActionArgType to the argument class it creates, by its registered name.
struct LinkedVisualActionArgumentTypeAttribute {
    VisualActionArgType value;
    std::string_view linkedArgumentType;
};

inline constexpr std::array<LinkedVisualActionArgumentTypeAttribute, 7> LINKED_ARGUMENT_TYPES{{
    {VisualActionArgType::Int, "VisualActionIntArgument"},
    {VisualActionArgType::Float, "VisualActionFloatArgument"},
    {VisualActionArgType::Bool, "VisualActionBoolArgument"},
    {VisualActionArgType::String, "VisualActionStringArgument"},
    {VisualActionArgType::Vector3, "VisualActionVector3Argument"},
    {VisualActionArgType::Vector2, "VisualActionVector2Argument"},
    {VisualActionArgType::Color, "VisualActionColorArgument"},
}};

class VisualActionExtensions {
public:
    // The registered type the value's link names; null for a value without a link.
    static const platform::AssetType* GetLinkedArgumentType(VisualActionArgType visualActionArgType);
};

}  // namespace D_Framework::VisualPrototyping

namespace platform {
template <>
inline constexpr auto EnumNames<D_Framework::VisualPrototyping::VisualActionArgType> =
    std::array{"Int", "Float", "Bool", "String", "Vector3", "Vector2", "Color"};
}  // namespace platform
