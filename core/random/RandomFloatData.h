// RandomFloatData: a float range setting; draws include both bounds.
#pragma once

#include "core/random/AbstractRandomData.h"

namespace D_Framework {

class RandomFloatData : public AbstractRandomData<float> {
public:
    using AbstractRandomData<float>::AbstractRandomData;

    float GetRandomValue() override { return GetRandomValue(minValue, maxValue); }
    // Seeded: the own generator's RollRandomFloatInRange; otherwise the global source, both ends
    // included.
    float GetRandomValue(float _minValue, float _maxValue) override;
};

}  // namespace D_Framework
