// RandomIntData: an int range setting. NOTE: the two sources read the upper bound differently,
// as designers know them: the seeded generator can return max (rarely), the global source never
// does.
#pragma once

#include "core/random/AbstractRandomData.h"

#include <cstdint>

namespace D_Framework {

class RandomIntData : public AbstractRandomData<std::int32_t> {
public:
    using AbstractRandomData<std::int32_t>::AbstractRandomData;

    std::int32_t GetRandomValue() override { return GetRandomValue(minValue, maxValue); }
    // Seeded: the own generator's RollRandomIntInRange; otherwise the global source in
    // [min, max), max excluded.
    std::int32_t GetRandomValue(std::int32_t _minValue, std::int32_t _maxValue) override;
};

}  // namespace D_Framework
