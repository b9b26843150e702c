// WeightedStorage<T>: picks its elements at random by weights given in percent, one weight per
// element in the order of `elements`. A draw covers 0..100, so weights adding up to 100 cover
// every draw; with less, the rest of the draws find no element.
#pragma once

#include "core/random/D_Rng.h"
#include "core/storages/StorageBase.h"
#include "platform/core/DataReport.h"
#include "platform/core/Format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace D_Framework {

template <class T>
class WeightedStorage : public StorageBase<T> {
public:
    std::vector<float> percentages;

    template <class V>
    static void Fields(V& v, WeightedStorage& c) {
        StorageBase<T>::Fields(v, c);
        v("percentages", c.percentages);
    }

    // Starts the series of picks over from the seed.
    void InitializeData(std::int32_t seed) { rng.emplace(seed); }

    T GetElement() override {
        if (!rng) {
            this->LogNotInitialized();
            return T{};
        }
        float a = rng->RollRandomFloatInRange(0, 100);
        // Elements without a weight (a storage built in code with too few) are never chosen.
        const std::size_t count = std::min(this->elements.size(), percentages.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (a <= percentages[i]) return this->GetElementInternal(static_cast<std::int32_t>(i));
            a -= percentages[i];
        }
        platform::Log::Error("Unexpected element returned");
        return T{};
    }

    // Every element needs its weight.
    void CheckData(platform::DataIssues& issues) const {
        if (percentages.size() < this->elements.size())
            issues.Error("percentages",
                         fmt::format("expected one percentage per element: {0} elements, {1} percentages",
                                     this->elements.size(), percentages.size()));
    }

protected:
    std::optional<D_Rng> rng;
};

}  // namespace D_Framework
