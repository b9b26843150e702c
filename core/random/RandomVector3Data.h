// RandomVector3Data: a box of vectors as a setting; each component is drawn like RandomFloatData
// from the matching components of the bounds.
#pragma once

#include "core/random/AbstractRandomData.h"
#include "platform/core/Math.h"

namespace D_Framework {

class RandomVector3Data : public AbstractRandomData<platform::Vec3> {
public:
    using AbstractRandomData<platform::Vec3>::AbstractRandomData;

    platform::Vec3 GetRandomValue() override { return GetRandomValue(minValue, maxValue); }
    // x, then y, then z; seeded, they take three consecutive positions of the own generator.
    platform::Vec3 GetRandomValue(platform::Vec3 _minValue, platform::Vec3 _maxValue) override;
};

}  // namespace D_Framework
