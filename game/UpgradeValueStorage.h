// UpgradeValueStorage: the upgrade table of one stat for one per-level data index: element L is
// the stat's value and next price at level L, level 0 first.
#pragma once

#include "game/UpgradeData.h"
#include "platform/core/DataAsset.h"
#include "platform/core/DataReport.h"

#include <cstdint>
#include <vector>

namespace game {

class UpgradeValueStorage final : public platform::DataAsset {
public:
    // Stands in for an element the table does not have: its price of -1 reads as "MAX", so it is
    // never offered for sale.
    static constexpr UpgradeData MISSING_ELEMENT{0, -1};

    std::vector<UpgradeData> elements;

    template <class V>
    static void Fields(V& v, UpgradeValueStorage& c) {
        v("elements", c.elements);
    }

    std::int32_t ElementCount() const { return static_cast<std::int32_t>(elements.size()); }
    // The element at the index; MISSING_ELEMENT outside the table.
    const UpgradeData& GetValue(std::int32_t index) const;
    // The element at the index, or null outside the table.
    const UpgradeData* Find(std::int32_t index) const;

    // The largest value a stat may have. Far beyond any upgrade; a larger speed or beam size
    // carries the saucer's numbers out of the float range within seconds.
    static constexpr float MAX_DATA = 1e6f;

    // A table without elements has no level 0 for a stat to be at; values lie from 0 to MAX_DATA
    // and prices are gold a player can hold (or -1 for the highest level).
    void CheckData(platform::DataIssues& issues) const;
};

}  // namespace game
