// ValueCalculator: a designer-set formula of one input, initialValue + (a op b). The animals turn
// the grab-speed stat into their grab duration and grab step with it.
#pragma once

#include "platform/core/DataAsset.h"
#include "platform/core/Fields.h"

#include <array>
#include <cstdint>

namespace game {

class ValueCalculator final : public platform::DataAsset {
public:
    enum class OperationType : std::int32_t {
        Addition = 0,
        Subtraction = 1,
        Multiplication = 2,
        Division = 3,
    };

    float initialValue = 0;
    float a = 0;
    OperationType operationType = OperationType::Addition;

    template <class V>
    static void Fields(V& v, ValueCalculator& c) {
        v("initialValue", c.initialValue);
        v("a", c.a);
        v("operationType", c.operationType);
    }

    // initialValue + (a op b): a is always the left operand, initialValue is added last. An
    // operation outside the four gives -1; division by zero gives what float division gives.
    float CalculateValue(float b) const;
};

}  // namespace game

namespace platform {
template <>
inline constexpr auto EnumNames<game::ValueCalculator::OperationType> =
    std::array{"Addition", "Subtraction", "Multiplication", "Division"};
}  // namespace platform
