/*
 * Evaluates the formula chosen by operationType: with initialValue 1, a 6 and b 2, Division gives
 * 1 + 6 / 2 = 4.
 */
#include "game/ValueCalculator.h"

#include "platform/core/TypeRegistry.h"

namespace game {

float ValueCalculator::CalculateValue(float b) const {
    switch (operationType) {
        case OperationType::Addition:
            return initialValue + (a + b);
        case OperationType::Subtraction:
            return initialValue + (a - b);
        case OperationType::Multiplication:
            return initialValue + (a * b);
        case OperationType::Division:
            return initialValue + (a / b);
    }
    // Reached only when operationType holds a number outside the enum.
    return -1;
}

REGISTER_ASSET(ValueCalculator);

}  // namespace game
