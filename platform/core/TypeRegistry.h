// TypeRegistry: every component type and data-asset type that scene data may name registers here
// once, with its type name, a factory, its Fields list and, for a component, the operations it lets
// scene actions call (its Operations list, Operations.h):
//
//     REGISTER_COMPONENT(LevelController);   // in LevelController.cpp
//     REGISTER_ASSET(UpgradeValueStorage);
//
// Loading, validation and the inspector find types through this registry only.
#pragma once

#include "platform/core/DataAsset.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Operations.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace platform {

// A type may also check its loaded settings as a whole (rules no single field can state) with
// a member `void CheckData(platform::DataIssues& issues) const`.
template <class T>
concept HasDataCheck = requires(const T& value, DataIssues& issues) { value.CheckData(issues); };

struct ComponentType {
    std::string name;
    std::type_index type;  // of the C++ class, to find the entry of a live component
    Component& (*add)(GameObject& object);
    void (*fields)(FieldVisitor& visitor, Component& component);
    void (*check)(const Component& component, DataIssues& issues);
    std::vector<Operation> operations;

    // The n-th component of exactly this type on the object, or null.
    Component* FindOn(const GameObject& object, std::size_t n = 0) const;
};

struct AssetType {
    std::string name;
    std::shared_ptr<DataAsset> (*create)();
    void (*fields)(FieldVisitor& visitor, DataAsset& asset);
    void (*check)(const DataAsset& asset, DataIssues& issues);
};

class TypeRegistry {
public:
    static const ComponentType* FindComponent(std::string_view name);
    // The entry of a live component's exact type, or null when its type never registered.
    static const ComponentType* FindComponent(const Component& component);
    static const AssetType* FindAsset(std::string_view name);
    // What scene actions may call on a scene object itself (type name "GameObject").
    static const std::vector<Operation>& GameObjectOperations();
    static const Operation* FindOperation(const std::vector<Operation>& operations, std::string_view name);

    template <class T>
    static bool AddComponent(std::string name) {
        Add(ComponentType{std::move(name), typeid(T),
                          [](GameObject& object) -> Component& { return object.AddComponent<T>(); },
                          [](FieldVisitor& visitor, Component& component) {
                              if constexpr (fields::HasFields<T>) T::Fields(visitor, static_cast<T&>(component));
                          },
                          [](const Component& component, DataIssues& issues) {
                              if constexpr (HasDataCheck<T>) static_cast<const T&>(component).CheckData(issues);
                          },
                          OperationsOf<T>()});
        return true;
    }

    template <class T>
    static bool AddAsset(std::string name) {
        Add(AssetType{std::move(name), []() -> std::shared_ptr<DataAsset> { return std::make_shared<T>(); },
                      [](FieldVisitor& visitor, DataAsset& asset) {
                          if constexpr (fields::HasFields<T>) T::Fields(visitor, static_cast<T&>(asset));
                      },
                      [](const DataAsset& asset, DataIssues& issues) {
                          if constexpr (HasDataCheck<T>) static_cast<const T&>(asset).CheckData(issues);
                      }});
        return true;
    }

private:
    static void Add(ComponentType type);
    static void Add(AssetType type);
};

}  // namespace platform

#define HERDLIFT_CONCAT_INNER(a, b) a##b
#define HERDLIFT_CONCAT(a, b) HERDLIFT_CONCAT_INNER(a, b)
#define REGISTER_COMPONENT(T) \
    [[maybe_unused]] static const bool HERDLIFT_CONCAT(registeredComponent_, T) = ::platform::TypeRegistry::AddComponent<T>(#T)
#define REGISTER_ASSET(T) \
    [[maybe_unused]] static const bool HERDLIFT_CONCAT(registeredAsset_, T) = ::platform::TypeRegistry::AddAsset<T>(#T)
