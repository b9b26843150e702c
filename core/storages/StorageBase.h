// StorageBase<T>: a data asset holding a designer-set list of elements that hands out one of
// them on request, by the rule of the kind (SeededStorage<T>, WeightedStorage<T>).
#pragma once

#include "platform/core/DataAsset.h"
#include "platform/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace D_Framework {

template <class T>
class StorageBase : public platform::DataAsset {
public:
    std::vector<T> elements;

    template <class V>
    static void Fields(V& v, StorageBase& c) {
        v("elements", c.elements);
    }

    // One element, or the empty value of T (after logging why) when there is none to give.
    virtual T GetElement() = 0;

protected:
    std::int32_t ElementCount() const { return static_cast<std::int32_t>(elements.size()); }

    T GetElementInternal(std::int32_t i) const {
        if (i < 0 || i >= ElementCount()) {
            platform::Log::Error("Attempted to retrieve non-existent list element");
            return T{};
        }
        return elements[static_cast<std::size_t>(i)];
    }

    // The asset's name as designers see it: its file name without folder and extension
    // ("storages/names.json" is "names"); empty for a storage made in code.
    std::string Name() const { return std::filesystem::path(FileName()).stem().string(); }

    void LogNotInitialized() const { platform::Log::Error("Storage {0} was not initialized ", Name()); }
};

}  // namespace D_Framework
