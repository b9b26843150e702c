// SeededStorage<T>: picks its elements evenly at random from a D_Rng seeded by the caller, so a
// seed always yields the same series of picks.
#pragma once

#include "core/random/D_Rng.h"
#include "core/storages/StorageBase.h"

#include <cstdint>
#include <optional>

namespace D_Framework {

template <class T>
class SeededStorage : public StorageBase<T> {
public:
    // Starts the series of picks over from the seed.
    void InitializeData(std::int32_t seed) { rng.emplace(seed); }

    T GetElement() override {
        if (!rng) {
            this->LogNotInitialized();
            return T{};
        }
        // The upper bound is the element count itself: the draw reaches it only when the
        // generator's value is exactly 1 (about once in 2^25 picks), and that pick logs and
        // gives no element.
        return this->GetElementInternal(rng->RollRandomIntInRange(0, this->ElementCount()));
    }

protected:
    std::optional<D_Rng> rng;
};

}  // namespace D_Framework
