// EasingFunctionType: how a timed fill runs over its time p (0..1): Linear p, Quadratic p², Qubic p³.
#pragma once

#include "platform/core/Fields.h"

#include <array>
#include <cstdint>

namespace D_Framework {

enum class EasingFunctionType : std::int32_t { Linear = 0, Quadratic = 1, Qubic = 2 };

}  // namespace D_Framework

namespace platform {
template <>
inline constexpr auto EnumNames<D_Framework::EasingFunctionType> = std::array{"Linear", "Quadratic", "Qubic"};
}  // namespace platform
