// UpgradeData: one level of an upgradable stat, as a table holds it. Readers get a reference to
// the element in its table and only read it.
#pragma once

#include <cstdint>

namespace game {

struct UpgradeData {
    float data = 0;   // the stat's value at this level
    float price = 0;  // gold from this level to the next; -1 on a table's last element ("MAX")

    template <class V>
    static void Fields(V& v, UpgradeData& c) {
        v("data", c.data);
        v("price", c.price);
    }
};

// Whether an amount from scene data (a price, an object's value) is gold a player can hold: a
// whole-or-fractional amount from 0 up to the largest gold count.
constexpr bool IsGold(float amount) { return amount >= 0 && static_cast<double>(amount) < 2147483648.0; }

// A price as the gold it costs: truncated toward zero. Every price without an int32 value
// (positive or negative infinity, NaN, finite values past the int32 range) becomes the smallest
// int32. For +infinity that is the game's rule; NaN and the other out-of-range values follow it
// rather than getting answers of their own, so the conversion is one total, deterministic
// function (a plain cast of them would be undefined). Such a price can never be paid: buying at
// it would add more than 2^31 gold, which the gold count refuses.
constexpr std::int32_t TruncatePrice(float price) {
    const double value = price;
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;  // NaN fails both
    return static_cast<std::int32_t>(value);
}

}  // namespace game
