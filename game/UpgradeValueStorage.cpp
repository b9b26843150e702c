/*
 * Looks up one level of a stat's table and checks the table's numbers. GetValue and Find share the
 * one bounds test in Find and differ only in what a miss returns.
 */
#include "game/UpgradeValueStorage.h"

#include "platform/core/Format.h"
#include "platform/core/TypeRegistry.h"

#include <cstdint>
#include <limits>

namespace game {

const UpgradeData& UpgradeValueStorage::GetValue(std::int32_t index) const {
    const UpgradeData* element = Find(index);
    // Both results outlive the call: the constant is static, and the table's element stays valid
    // until the vector changes.
    return element ? *element : MISSING_ELEMENT;
}

const UpgradeData* UpgradeValueStorage::Find(std::int32_t index) const {
    // Signed tests keep a negative index from reaching the cast.
    if (index < 0 || index >= ElementCount()) return nullptr;
    return &elements[static_cast<std::size_t>(index)];
}

void UpgradeValueStorage::CheckData(platform::DataIssues& issues) const {
    if (elements.empty()) issues.Error("elements", "an upgrade table needs at least one level");
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const UpgradeData& element = elements[i];
        // The range is negated as a whole so that NaN, which fails both comparisons, is reported
        // too.
        if (!(element.data >= 0 && element.data <= MAX_DATA))
            issues.Error(
                fmt::format("elements/{0}/data", i),
                fmt::format("{0} is outside the values a stat may have (0 to {1:.0f})", element.data, MAX_DATA));
        if (element.price != -1 && !IsGold(element.price))
            issues.Error(fmt::format("elements/{0}/price", i),
                         fmt::format("{0} is not a price: gold from 0 to {1}, or -1 for the highest level",
                                     element.price, std::numeric_limits<std::int32_t>::max()));
    }
}

REGISTER_ASSET(UpgradeValueStorage);

}  // namespace game
