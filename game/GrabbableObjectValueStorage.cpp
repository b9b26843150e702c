/*
 * Answers what a kind of object is worth by a linear search of the table, and reports entries
 * whose value is not an amount of gold.
 */
#include "game/GrabbableObjectValueStorage.h"

#include "game/UpgradeData.h"
#include "platform/core/Format.h"
#include "platform/core/TypeRegistry.h"

#include <cstdint>
#include <limits>

namespace game {

float GrabbableObjectValueStorage::GetValue(GrabbableObjectType _grabbableObjectType) const {
    // If a kind is listed twice, the later entry has no effect.
    for (const GrabbableObjectData& element : elements)
        if (element.grabbableObjectType == _grabbableObjectType) return element.value;
    return -1;
}

void GrabbableObjectValueStorage::CheckData(platform::DataIssues& issues) const {
    // Checks each entry by itself; duplicate or missing kinds are not reported.
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (!IsGold(elements[i].value))
            issues.Error(fmt::format("elements/{0}/value", i),
                         fmt::format("{0} is not an amount of gold (0 to {1})", elements[i].value,
                                     std::numeric_limits<std::int32_t>::max()));
}

REGISTER_ASSET(GrabbableObjectValueStorage);

}  // namespace game
