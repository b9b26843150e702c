// Operations: what a type lets scene actions call (the designer-bound callback lists of
// SceneActions.h). A type lists them next to its Fields, one line each:
//
//     template <class O> static void Operations(O& o) {
//         o("AddShake", &D_CameraShaker::AddShake);   // AddShake(float)
//         o("ShakeFor", &D_CameraShaker::ShakeFor);   // ShakeFor(float, float)
//     }
//
// and the type registry keeps them beside the type. A parameter may be a bool, an std::int32_t,
// a float, text, a Vec2, Vec3 or ColorRGBA, an enumeration (read by the names of EnumNames), a
// scene object (GameObject*, null once it is gone) or a data asset (AssetRef<T>). A call passes
// the constants the scene data gave, one per parameter.
#pragma once

#include "platform/core/DataAsset.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One constant argument of a scene action. An enumeration is held as its number.
using ActionValue = std::variant<bool, std::int32_t, float, std::string, Vec2, Vec3, ColorRGBA, Ref<GameObject>,
                                 std::shared_ptr<DataAsset>>;

// What a parameter takes.
struct ParameterType {
    enum class Kind : std::uint8_t { Bool, Int, Float, Text, Vector2, Vector3, Color, Enum, Object, Asset };

    Kind kind;
    std::string_view name;                    // as messages and the panel show it: "float", "EasingFunctionType"
    std::span<const char* const> enumNames;   // Enum: the names data gives values by (none: numbers)
    bool (*accepts)(const DataAsset& asset);  // Asset: whether the asset is of the parameter's type
};

struct Operation {
    std::string name;
    std::vector<ParameterType> parameters;
    std::string signature;  // "ShakeFor(float, float)"
    // Calls the operation on a target of the registering type with one constant per parameter.
    std::function<void(Object& target, std::span<const ActionValue> arguments)> call;
};

namespace operations {

template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<DataAsset, T>> {
    using Target = T;
};

template <class P>
ParameterType TypeOf() {
    using D = std::remove_cvref_t<P>;
    using Kind = ParameterType::Kind;
    if constexpr (std::is_same_v<D, bool>)
        return {Kind::Bool, "bool", {}, nullptr};
    else if constexpr (std::is_same_v<D, std::int32_t>)
        return {Kind::Int, "int", {}, nullptr};
    else if constexpr (std::is_same_v<D, float>)
        return {Kind::Float, "float", {}, nullptr};
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return {Kind::Text, "text", {}, nullptr};
    else if constexpr (std::is_same_v<D, Vec2>)
        return {Kind::Vector2, "Vec2", {}, nullptr};
    else if constexpr (std::is_same_v<D, Vec3>)
        return {Kind::Vector3, "Vec3", {}, nullptr};
    else if constexpr (std::is_same_v<D, ColorRGBA>)
        return {Kind::Color, "ColorRGBA", {}, nullptr};
    else if constexpr (std::is_enum_v<D>)
        return {Kind::Enum, TypeName<D>(), std::span<const char* const>(EnumNames<D>.data(), EnumNames<D>.size()),
                nullptr};
    else if constexpr (std::is_same_v<D, GameObject*>)
        return {Kind::Object, "GameObject", {}, nullptr};
    else if constexpr (IsAsset<D>::value) {
        using Target = typename IsAsset<D>::Target;
        return {Kind::Asset, TypeName<Target>(), {}, [](const DataAsset& asset) {
                    return dynamic_cast<const Target*>(&asset) != nullptr;
                }};
    } else
        static_assert(sizeof(D) == 0, "scene actions cannot pass a parameter of this type");
}

// The constant as the parameter takes it; the scene data reader made it of the parameter's kind.
template <class P>
decltype(auto) ValueAs(const ActionValue& value) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_enum_v<D>)
        return static_cast<D>(std::get<std::int32_t>(value));
    else if constexpr (std::is_same_v<D, std::string_view>)
        return std::string_view(std::get<std::string>(value));
    else if constexpr (std::is_same_v<D, GameObject*>)
        return std::get<Ref<GameObject>>(value).Get();
    else if constexpr (IsAsset<D>::value)
        return std::dynamic_pointer_cast<typename IsAsset<D>::Target>(std::get<std::shared_ptr<DataAsset>>(value));
    else
        return static_cast<const D&>(std::get<D>(value));
}

std::string Signature(std::string_view name, std::span<const ParameterType> parameters);

}  // namespace operations

// Collects a type's operations: the `o` its Operations function is called with.
class OperationList {
public:
    template <class T, class R, class... Ps>
    void operator()(std::string name, R (T::*method)(Ps...)) {
        Add<T, Ps...>(std::move(name), method);
    }
    template <class T, class R, class... Ps>
    void operator()(std::string name, R (T::*method)(Ps...) const) {
        Add<T, Ps...>(std::move(name), method);
    }

    std::vector<Operation> Take() && { return std::move(operations_); }

private:
    template <class T, class... Ps, class Method>
    void Add(std::string name, Method method) {
        std::vector<ParameterType> parameters{operations::TypeOf<Ps>()...};
        std::string signature = operations::Signature(name, parameters);
        operations_.push_back({std::move(name), std::move(parameters), std::move(signature),
                               [method](Object& target, std::span<const ActionValue> arguments) {
                                   Call<Ps...>(static_cast<T&>(target), method, arguments,
                                               std::index_sequence_for<Ps...>{});
                               }});
    }
    template <class... Ps, class T, class Method, std::size_t... Is>
    static void Call(T& target, Method method, [[maybe_unused]] std::span<const ActionValue> arguments,
                     std::index_sequence<Is...>) {
        (target.*method)(operations::ValueAs<Ps>(arguments[Is])...);
    }

    std::vector<Operation> operations_;
};

template <class T>
concept HasOperations = requires(OperationList& o) {
    T::Operations(o);
};

// The operations a type lists, in its order; none when it lists none.
template <class T>
std::vector<Operation> OperationsOf() {
    OperationList list;
    if constexpr (HasOperations<T>) T::Operations(list);
    return std::move(list).Take();
}

}  // namespace platform
