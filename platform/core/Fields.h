// The one list of a type's settings. Every component type, data-asset type and settings record
// declares
//
//     template <class V> static void Fields(V& v, MyType& c) {
//         v("speed", c.speed);
//         v("target", c.target);        // Ref<T>: an object of the same file, by path
//         v("table", c.table);          // AssetRef<T>: a data asset, by file name
//         v("levels", c.levels);        // std::vector of any of these
//         v("onFilled", c.onFilled);    // SceneActions: a designer-bound callback list
//     }
//
// and every consumer (loading and validating scene data, the developer panel's inspector) is a
// FieldVisitor that walks that list. The visitor is type-erased, so game code never sees how
// scene data is stored.
#pragma once

#include "platform/core/DataAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class FieldVisitor;
class SceneActions;

// A data asset held by the run (tables, calculators, storages, templates); shared, never freed
// while anyone holds it.
template <class T>
using AssetRef = std::shared_ptr<T>;

// Names of an enumeration's values, for reading and showing them; specialise per enum:
//   template <> inline constexpr auto EnumNames<GameStatType> = std::array{"BeamRadius", ...};
// The value of a name is its position. Enums without names are read and shown as numbers.
template <class E>
inline constexpr auto EnumNames = std::array<const char*, 0>{};

namespace fields {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsAssetRef : std::false_type {};
template <class T> struct IsAssetRef<std::shared_ptr<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T>
concept HasFields = requires(FieldVisitor& v, T& value) { T::Fields(v, value); };

template <class T>
bool AssignRef(void* ref, GameObject* object) {
    auto& target = *static_cast<Ref<T>*>(ref);
    if (!object) {
        target = {};
        return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        target = object;
    } else {
        T* component = object->GetComponent<T>();
        if (!component) return false;
        target = component;
    }
    return true;
}

// The slots carry a getter beside each setter so that a visitor can also show what a field holds
// (the inspector), not only fill it (loading).

// What a visitor needs to fill a Ref<T> from a found object: try to point it there.
struct RefSlot {
    void* ref;
    std::string_view targetType;
    bool (*assign)(void* ref, GameObject* object);  // false: the object has no such component
    Object* (*get)(const void* ref);                // null when empty or destroyed
};
struct AssetSlot {
    void* ref;
    std::string_view targetType;
    bool (*assign)(void* ref, const std::shared_ptr<DataAsset>& asset);  // false: wrong type
    const DataAsset* (*get)(const void* ref);
};
struct ListSlot {
    void* list;
    void (*resize)(void* list, std::size_t size);
    void (*visitElement)(FieldVisitor& visitor, void* list, std::size_t index);
    std::size_t (*size)(const void* list);
};
struct RecordSlot {
    void* record;
    void (*visit)(FieldVisitor& visitor, void* record);
};
struct EnumSlot {
    void* value;
    std::span<const char* const> names;
    void (*set)(void* value, std::int32_t number);
    std::int32_t (*get)(const void* value);
};

}  // namespace fields

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // A field of the current record. An empty name means the current value itself (an element
    // of a list).
    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, std::int32_t& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vec2& value) = 0;
    virtual void Field(std::string_view name, Vec3& value) = 0;
    virtual void Field(std::string_view name, ColorRGBA& value) = 0;
    virtual void Field(std::string_view name, const fields::EnumSlot& slot) = 0;
    virtual void Field(std::string_view name, const fields::RefSlot& slot) = 0;
    virtual void Field(std::string_view name, const fields::AssetSlot& slot) = 0;
    virtual void Field(std::string_view name, const fields::ListSlot& slot) = 0;
    virtual void Field(std::string_view name, const fields::RecordSlot& slot) = 0;
    virtual void Field(std::string_view name, SceneActions& actions) = 0;

    template <class T>
    void operator()(std::string_view name, T& value);
};

template <class T>
void FieldVisitor::operator()(std::string_view name, T& value) {
    using namespace fields;
    if constexpr (std::is_enum_v<T>) {
        Field(name, EnumSlot{&value, std::span<const char* const>(EnumNames<T>.data(), EnumNames<T>.size()),
                             [](void* v, std::int32_t n) { *static_cast<T*>(v) = static_cast<T>(n); },
                             [](const void* v) { return static_cast<std::int32_t>(*static_cast<const T*>(v)); }});
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        Field(name, RefSlot{&value, TypeName<Target>(), &AssignRef<Target>,
                            [](const void* r) -> Object* { return static_cast<const T*>(r)->Get(); }});
    } else if constexpr (IsAssetRef<T>::value) {
        using Target = typename IsAssetRef<T>::Target;
        Field(name, AssetSlot{&value, TypeName<Target>(),
                              [](void* r, const std::shared_ptr<DataAsset>& asset) {
                                  auto typed = std::dynamic_pointer_cast<Target>(asset);
                                  if (asset && !typed) return false;
                                  *static_cast<std::shared_ptr<Target>*>(r) = std::move(typed);
                                  return true;
                              },
                              [](const void* r) -> const DataAsset* { return static_cast<const T*>(r)->get(); }});
    } else if constexpr (IsVector<T>::value) {
        Field(name, ListSlot{&value, [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); },
                             [](FieldVisitor& v, void* l, std::size_t i) { v("", (*static_cast<T*>(l))[i]); },
                             [](const void* l) { return static_cast<const T*>(l)->size(); }});
    } else if constexpr (HasFields<T>) {
        Field(name, RecordSlot{&value, [](FieldVisitor& v, void* r) { T::Fields(v, *static_cast<T*>(r)); }});
    } else {
        Field(name, value);
    }
}

}  // namespace platform
