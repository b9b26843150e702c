#include "platform/core/TypeRegistry.h"

#include <algorithm>

namespace platform {
namespace {

struct RegisteredComponent {
    ComponentType type;
    const std::type_info* cppType;
};

// Function-local, so registrations from static initialisers of other files find it built.
std::vector<RegisteredComponent>& Components() {
    static std::vector<RegisteredComponent> components;
    return components;
}

std::vector<AssetType>& Assets() {
    static std::vector<AssetType> assets;
    return assets;
}

}  // namespace

void TypeRegistry::Add(ComponentType type, const std::type_info& cppType) {
    Components().push_back({std::move(type), &cppType});
}

void TypeRegistry::Add(AssetType type) { Assets().push_back(std::move(type)); }

const ComponentType* TypeRegistry::FindComponent(std::string_view name) {
    for (const auto& entry : Components())
        if (entry.type.name == name) return &entry.type;
    return nullptr;
}

const AssetType* TypeRegistry::FindAsset(std::string_view name) {
    for (const auto& type : Assets())
        if (type.name == name) return &type;
    return nullptr;
}

const ComponentType* TypeRegistry::TypeOf(const Component& component) {
    for (const auto& entry : Components())
        if (*entry.cppType == typeid(component)) return &entry.type;
    return nullptr;
}

std::vector<std::string> TypeRegistry::ComponentNames() {
    std::vector<std::string> names;
    for (const auto& entry : Components()) names.push_back(entry.type.name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> TypeRegistry::AssetNames() {
    std::vector<std::string> names;
    for (const auto& type : Assets()) names.push_back(type.name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
