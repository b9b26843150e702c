// The pools of PoolController, by index: PoolController::itemsToPool lists them in this order.
#pragma once

#include "platform/core/Fields.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace D_Framework {

enum class PooledObjectType : std::int32_t {
    Dust = 0,  // nothing asks for it; its entry keeps the indices in line
    GrabProgressBar = 1,
    CashBlock = 2,
    MoneyPopup = 3,
};

inline constexpr std::size_t POOLED_OBJECT_TYPE_COUNT = 4;

}  // namespace D_Framework

namespace platform {
template <>
inline constexpr auto EnumNames<D_Framework::PooledObjectType> =
    std::array{"Dust", "GrabProgressBar", "CashBlock", "MoneyPopup"};
}  // namespace platform
