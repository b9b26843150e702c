/*
 * Checks the calculator's arithmetic as a table of operations, including division by zero and
 * operation values outside the named ones. Each row sets up a fresh calculator and passes b as the
 * argument.
 */
#include "game/ValueCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using game::ValueCalculator;
using Op = ValueCalculator::OperationType;

namespace {

TEST(ValueCalculatorTest, ALeftOfBAndInitialValueAddedLast) {
    struct Case {
        Op operation;
        float initialValue, a, b, expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The two cast values yield exactly -1: the initial value of 1 is not added, or the result
    // would be 0.
    const std::vector<Case> cases{
        {Op::Addition, 1, 2, 5, 8},        {Op::Subtraction, 1, 2, 5, -2},  // 1 + (2 - 5), not 1 + (5 - 2)
        {Op::Multiplication, 1, 2, 5, 11},                                  // 1 + 2 * 5, not (1 + 2) * 5
        {Op::Division, 1, 2, 4, 1.5f},                                      // 1 + 2 / 4, not (1 + 2) / 4 nor 1 + 4 / 2
        {Op::Division, 1, 2, 0, inf},      {Op::Division, 1, -2, 0, -inf},
        {static_cast<Op>(4), 1, 2, 5, -1}, {static_cast<Op>(-1), 1, 2, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.operation));
        ValueCalculator calculator;
        calculator.initialValue = c.initialValue;
        calculator.a = c.a;
        calculator.operationType = c.operation;
        EXPECT_EQ(calculator.CalculateValue(c.b), c.expected);
    }
}

TEST(ValueCalculatorTest, ZeroByZeroIsNotANumber) {
    ValueCalculator calculator;
    calculator.initialValue = 1;
    calculator.operationType = Op::Division;
    // `a` is left unset, so this relies on its default being 0; another finite value would give an
    // infinity. NaN equals nothing, hence isnan.
    EXPECT_TRUE(std::isnan(calculator.CalculateValue(0)));
}

}  // namespace
