/*
 * Keeps two program-wide lists, one of component types and one of data-asset types, and searches
 * them by name or, for a live component, by its C++ class. Static initialisers fill them through
 * Add, and lookups hand out pointers into them. Such a pointer holds only until the next Add to
 * the same list, which may move the entries.
 */
#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {

// Function-local, so registrations from static initialisers of other files find them built.
std::vector<ComponentType>& Components() {
    static std::vector<ComponentType> components;
    return components;
}

std::vector<AssetType>& Assets() {
    static std::vector<AssetType> assets;
    return assets;
}

template <class Type>
const Type* FindByName(const std::vector<Type>& types, std::string_view name) {
    // When two entries share a name, the one added first is found.
    for (const auto& type : types)
        if (type.name == name) return &type;
    return nullptr;
}

}  // namespace

void TypeRegistry::Add(ComponentType type) { Components().push_back(std::move(type)); }

void TypeRegistry::Add(AssetType type) { Assets().push_back(std::move(type)); }

const ComponentType* TypeRegistry::FindComponent(std::string_view name) { return FindByName(Components(), name); }

const ComponentType* TypeRegistry::FindComponent(const Component& component) {
    const std::type_index type = typeid(component);
    for (const ComponentType& entry : Components())
        if (entry.type == type) return &entry;
    return nullptr;
}

const AssetType* TypeRegistry::FindAsset(std::string_view name) { return FindByName(Assets(), name); }

const std::vector<Operation>& TypeRegistry::GameObjectOperations() {
    static const std::vector<Operation> operations = OperationsOf<GameObject>();
    return operations;
}

const Operation* TypeRegistry::FindOperation(const std::vector<Operation>& operations, std::string_view name) {
    return FindByName(operations, name);
}

Component* ComponentType::FindOn(const GameObject& object, std::size_t n) const {
    for (const auto& component : object.Components()) {
        const Component& held = *component;  // typeid of a call through the pointer draws a warning
        // The decrement runs only once the type matches, so n counts matches alone: with n = 1 the
        // first match lowers it to 0 and the second is returned.
        if (std::type_index(typeid(held)) == type && n-- == 0) return component.get();
    }
    return nullptr;
}

}  // namespace platform
