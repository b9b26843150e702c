// StringWeightedStorage: a weighted storage of texts (names, lines, labels) set up per asset.
#pragma once

#include "core/storages/WeightedStorage.h"

#include <string>

namespace D_Framework {

class StringWeightedStorage final : public WeightedStorage<std::string> {
public:
    ~StringWeightedStorage() override;
};

}  // namespace D_Framework
