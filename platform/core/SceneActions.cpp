/*
 * Calls the operations bound in a scene's data and writes them out for people to read. Describe
 * sends one entry through BoundedWriter, an output iterator over the caller's buffer; fmt takes it
 * by value and returns it moved on, so it is handed from one piece of the text to the next and the
 * text ends where the buffer does.
 */
#include "platform/core/SceneActions.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <fmt/format.h>

#include <cstddef>
#include <iterator>
#include <type_traits>

namespace platform {

void SceneActions::Invoke() const {
    // By index: an operation may add to the list it was called from (nothing in the game does).
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const SceneAction& action = actions_[i];
        if (Object* target = action.target.Get()) action.operation->call(*target, action.arguments);
    }
}

namespace {

// Writes into a fixed buffer and drops what does not fit.
struct BoundedWriter {
    using iterator_category = std::output_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = void;

    char* at;
    // The writer never writes here or moves past it; Describe keeps this last byte for the
    // terminator.
    char* end;

    BoundedWriter& operator*() { return *this; }
    BoundedWriter& operator=(char c) {
        if (at != end) *at = c;
        return *this;
    }
    BoundedWriter& operator++() {
        if (at != end) ++at;
        return *this;
    }
    // The copy still points at the old place, so *out++ = c writes there while the writer itself
    // has moved on.
    BoundedWriter operator++(int) {
        const BoundedWriter before = *this;
        ++*this;
        return before;
    }
};

// The name of the object an action's target is, or belongs to.
std::string_view ObjectName(const Object& target) {
    if (const auto* object = dynamic_cast<const GameObject*>(&target)) return object->Name();
    // Only a GameObject or a Component may be a target; anything else would make this cast
    // undefined.
    return static_cast<const Component&>(target).GetGameObject().Name();
}

template <class Out>
Out FormatValue(Out out, const ParameterType& type, const ActionValue& value) {
    return std::visit(
        [&](const auto& v) -> Out {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::int32_t>) {
                // An enum value without a name is shown as its number: with two names, 1 prints
                // the second name and 2 prints 2.
                const bool named = type.kind == ParameterType::Kind::Enum && v >= 0 &&
                                   static_cast<std::size_t>(v) < type.enumNames.size();
                return named ? fmt::format_to(out, "{}", type.enumNames[v]) : fmt::format_to(out, "{}", v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                return fmt::format_to(out, "\"{}\"", v);
            } else if constexpr (std::is_same_v<V, Vec2>) {
                return fmt::format_to(out, "[{}, {}]", v.x, v.y);
            } else if constexpr (std::is_same_v<V, Vec3>) {
                return fmt::format_to(out, "[{}, {}, {}]", v.x, v.y, v.z);
            } else if constexpr (std::is_same_v<V, ColorRGBA>) {
                return fmt::format_to(out, "[{}, {}, {}, {}]", v.r, v.g, v.b, v.a);
            } else if constexpr (std::is_same_v<V, Ref<GameObject>>) {
                const GameObject* object = v.Get();
                return fmt::format_to(out, "{}", object ? std::string_view(object->Name()) : "(none)");
            } else if constexpr (std::is_same_v<V, std::shared_ptr<DataAsset>>) {
                return fmt::format_to(out, "{}", v ? std::string_view(v->FileName()) : "(none)");
            } else {
                // Any further type in ActionValue lands here and must be one that fmt can print.
                return fmt::format_to(out, "{}", v);
            }
        },
        value);
}

}  // namespace

std::size_t Describe(const SceneAction& action, std::span<char> buffer) {
    // Without one byte for the terminator nothing can be written, and size() - 1 would wrap round.
    if (buffer.empty()) return 0;
    const Object* target = action.target.Get();
    // With 8 bytes, end lies at the eighth, so "Coins: UI_BurstController.Burst(0)" is cut to
    // "Coins: " and 7 is returned.
    BoundedWriter out{buffer.data(), buffer.data() + buffer.size() - 1};
    out = fmt::format_to(out, "{}: {}.{}(", target ? ObjectName(*target) : std::string_view("(gone)"), action.typeName,
                         action.operation->name);
    for (std::size_t i = 0; i < action.arguments.size(); ++i) {
        if (i > 0) out = fmt::format_to(out, ", ");
        out = FormatValue(out, action.operation->parameters[i], action.arguments[i]);
    }
    out = fmt::format_to(out, ")");
    *out.at = '\0';
    return static_cast<std::size_t>(out.at - buffer.data());
}

// Gives "Fill(a, b)" for two parameters named a and b, and "Play()" for none.
std::string operations::Signature(std::string_view name, std::span<const ParameterType> parameters) {
    std::string signature = fmt::format("{}(", name);
    for (std::size_t i = 0; i < parameters.size(); ++i)
        signature += fmt::format("{}{}", i > 0 ? ", " : "", parameters[i].name);
    return signature + ")";
}

}  // namespace platform
