#include "game/UpgradeValueStorage.h"

#include "platform/core/TypeRegistry.h"

namespace game {

const UpgradeData& UpgradeValueStorage::GetValue(std::int32_t index) const {
    const UpgradeData* element = Find(index);
    return element ? *element : MISSING_ELEMENT;
}

const UpgradeData* UpgradeValueStorage::Find(std::int32_t index) const {
    if (index < 0 || index >= ElementCount()) return nullptr;
    return &elements[static_cast<std::size_t>(index)];
}

void UpgradeValueStorage::CheckData(platform::DataIssues& issues) const {
    if (elements.empty()) issues.Error("elements", "an upgrade table needs at least one level");
}

REGISTER_ASSET(UpgradeValueStorage);

}  // namespace game
