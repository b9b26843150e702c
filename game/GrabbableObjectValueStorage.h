// GrabbableObjectValueStorage: the object-value table for one per-level data index: the gold each
// kind of grabbable object is worth.
#pragma once

#include "game/GrabbableObjectData.h"
#include "platform/core/DataAsset.h"
#include "platform/core/DataReport.h"

#include <vector>

namespace game {

class GrabbableObjectValueStorage final : public platform::DataAsset {
public:
    std::vector<GrabbableObjectData> elements;

    template <class V>
    static void Fields(V& v, GrabbableObjectValueStorage& c) {
        v("elements", c.elements);
    }

    // The value of the first element of that kind, searched from the front; -1 when none is.
    float GetValue(GrabbableObjectType _grabbableObjectType) const;

    // Every value is gold a player can hold.
    void CheckData(platform::DataIssues& issues) const;
};

}  // namespace game
