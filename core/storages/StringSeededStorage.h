// StringSeededStorage: an evenly picking storage of texts (names, lines, labels) set up per asset.
#pragma once

#include "core/storages/SeededStorage.h"

#include <string>

namespace D_Framework {

class StringSeededStorage final : public SeededStorage<std::string> {
public:
    ~StringSeededStorage() override;
};

}  // namespace D_Framework
