/*
 * Fills typed fields from a JSON record and reports what does not fit. A stack of frames tracks
 * the value being read, the innermost on top; each Field method looks its key up there, marks it
 * as taken, checks its kind, then writes the value or reports a failure with its path. An absent
 * key leaves the field as it was. Lists and records push a frame, let the slot's visitor call back
 * into this reader, and pop it. Keys left untaken are reported as unknown, which has to happen
 * before their frame is popped.
 */
#include "platform/io/JsonFieldReader.h"

#include "platform/core/TypeRegistry.h"
#include "platform/io/AssetLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace platform {

using nlohmann::json;

namespace {

// Whether a JSON number (always finite) has a float value: beyond the float range it would turn
// into an infinity, and from there into NaN positions.
bool FitsFloat(const json& number) {
    const double value = number.get<double>();
    return std::abs(value) <= std::numeric_limits<float>::max();
}

std::string OutOfFloatRange(const json& number) {
    return fmt::format("{0} is too large for a setting (the largest is about 3.4e38)", number.dump());
}

// Non-negative integers are parsed as unsigned 64-bit numbers and need their own branch: read as
// signed, 18446744073709551615 would become -1 and pass the range test. Returns no value when the
// number does not fit, so 2147483647 is accepted and 2147483648 is not.
std::optional<std::int32_t> Int32Of(const json& integer) {
    if (integer.is_number_unsigned()) {
        const auto value = integer.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    const auto value = integer.get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

JsonFieldReader::JsonFieldReader(const ReadContext& context, const json& record, std::string_view path)
    : context_(context), path_(path) {
    // Enough for a component's settings in one go: a few lists deep, a few dozen keys.
    stack_.reserve(4);
    taken_.reserve(32);
    // Frame 0 stands for the record itself. Its address is kept, so the record must outlive the
    // reader.
    Push(record, {});
}

// All frames share the list taken_: the entries of the top frame run from its firstTaken to the
// end.
void JsonFieldReader::Push(const json& value, const Place& place) {
    stack_.push_back({&value, place, taken_.size()});
}

void JsonFieldReader::Pop() {
    // Must come before pop_back, since the length to cut back to is stored in the frame being
    // removed.
    taken_.resize(stack_.back().firstTaken);
    stack_.pop_back();
}

// Walks outwards through the frames, each of which knows its place in its parent, down to the base
// path at frame 0. With base path /root, the key x in element 2 of the list points gives
// /root/points/2/x. Fail is where this text is built, so reading without errors costs no path
// strings.
std::string JsonFieldReader::Path(const Place& place) const {
    std::string path = place.frame == 0 ? std::string(path_) : Path(stack_[place.frame].place);
    if (place.key) path.append("/").append(*place.key);
    if (place.index != NO_INDEX) path.append("/").append(std::to_string(place.index));
    return path;
}

// An entry is listed once, however often it is claimed or found, because ReportUnknownKeys
// compares the number taken with the size of the object. Entries are told apart by address, so the
// document must not change while it is read.
void JsonFieldReader::Take(const json& entry) {
    const auto first = taken_.begin() + static_cast<std::ptrdiff_t>(stack_.back().firstTaken);
    if (std::find(first, taken_.end(), &entry) == taken_.end()) taken_.push_back(&entry);
}

void JsonFieldReader::Claim(std::initializer_list<const char*> keys) {
    const json& record = *stack_.back().value;
    if (!record.is_object()) return;
    for (const char* key : keys)
        if (const auto found = record.find(key); found != record.end()) Take(*found);
}

// Equal counts mean nothing is left over: 5 keys with 5 taken returns at once, while 5 with 4 goes
// on to search for the one whose address is not in the list. It judges the top frame, so nested
// frames must already be popped.
void JsonFieldReader::ReportUnknownKeys() {
    const Frame& frame = stack_.back();
    if (!frame.value->is_object() || taken_.size() - frame.firstTaken == frame.value->size()) return;
    const auto first = taken_.begin() + static_cast<std::ptrdiff_t>(frame.firstTaken);
    for (const auto& [key, value] : frame.value->items())
        if (std::find(first, taken_.end(), &value) == taken_.end())
            Fail({stack_.size() - 1, key}, "no such setting");
}

// An empty name means the frame's own value, which is how list elements and action arguments are
// read with the ordinary Field methods. The place is set even when the key is missing, so that a
// caller needing the key can report where it should have been.
const json* JsonFieldReader::Find(std::string_view name, Place& place) {
    const Frame& frame = stack_.back();
    if (name.empty()) {
        place = {stack_.size() - 1, std::nullopt};
        return frame.value;
    }
    place = {stack_.size() - 1, name};
    if (!frame.value->is_object()) return nullptr;
    const auto found = frame.value->find(name);
    if (found == frame.value->end()) return nullptr;
    Take(*found);
    return &*found;
}

void JsonFieldReader::Fail(const Place& place, std::string reason) {
    context_.report->Add({context_.file, Path(place), std::move(reason)});
}

// Covers the kinds where a test of the JSON type is enough; the member function pointer names that
// test. On a mismatch the value keeps what it held.
template <class T>
void JsonFieldReader::ReadPlain(std::string_view name, T& value, bool (json::*isKind)() const noexcept,
                                const char* expected) {
    Place place;
    const json* found = Find(name, place);
    if (!found) return;
    if ((found->*isKind)())
        found->get_to(value);
    else
        Fail(place, expected);
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
    ReadPlain(name, value, &json::is_boolean, "expected true or false");
}

void JsonFieldReader::Field(std::string_view name, std::int32_t& value) {
    Place place;
    const json* found = Find(name, place);
    if (!found) return;
    // A number written as 3.0 is parsed as floating point and refused here, although its value is
    // whole.
    if (!found->is_number_integer()) return Fail(place, "expected an integer");
    const auto number = Int32Of(*found);
    if (!number) return Fail(place, "integer out of range");
    value = *number;
}

void JsonFieldReader::Field(std::string_view name, float& value) {
    Place place;
    const json* found = Find(name, place);
    if (!found) return;
    if (!found->is_number()) return Fail(place, "expected a number");
    if (!FitsFloat(*found)) return Fail(place, OutOfFloatRange(*found));
    value = found->get<float>();
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
    ReadPlain(name, value, &json::is_string, "expected text");
}

bool JsonFieldReader::IsNumbers(const json& value, std::size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (const auto& element : value)
        if (!element.is_number()) return false;
    return true;
}

// Checks the whole list before writing, so each oversized element is reported under its own index
// and out stays untouched if there is one. The caller has checked the kind and count, and out must
// have room for that many floats.
bool JsonFieldReader::ReadNumbers(const json& value, const Place& place, float* out) {
    bool fits = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (FitsFloat(value[i])) continue;
        Fail({place.frame, place.key, i}, OutOfFloatRange(value[i]));
        fits = false;
    }
    if (!fits) return false;
    for (std::size_t i = 0; i < value.size(); ++i) out[i] = value[i].get<float>();
    return true;
}

void JsonFieldReader::Field(std::string_view name, Vec2& value) {
    Place place;
    const json* found = Find(name, place);
    if (!found) return;
    if (!IsNumbers(*found, 2)) return Fail(place, "expected [x, y]");
    ReadNumbers(*found, place, &value.x);
}

void JsonFieldReader::Field(std::string_view name, Vec3& value) {
    Place place;
    const json* found = Find(name, place);
    if (!found) return;
    if (!IsNumbers(*found, 3)) return Fail(place, "expected [x, y, z]");
    ReadNumbers(*found, place, &value.x);
}

void JsonFieldReader::Field(std::string_view name, ColorRGBA& value) {
    Place place;
    const json* found = Find(name, place);
    if (!found) return;
    if (!IsNumbers(*found, 4) && !IsNumbers(*found, 3)) return Fail(place, "expected [r, g, b] or [r, g, b, a]");
    // Three numbers give an opaque color: [1, 0.5, 0] becomes 1, 0.5, 0, 1. The alpha the field
    // held before is replaced, not kept.
    float rgba[4] = {0, 0, 0, 1};
    if (ReadNumbers(*found, place, rgba)) value = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// With names, the setting must be text, and its position becomes the number: for the names Low,
// Mid and High, Mid sets 1. Without names, the setting must be an integer within the 32-bit range.
void JsonFieldReader::Field(std::string_view name, const fields::EnumSlot& slot) {
    Place place;
    const json* found = Find(name, place);
    if (!found) return;
    if (found->is_string()) {
        const auto& text = found->get_ref<const std::string&>();
        for (std::size_t i = 0; i < slot.names.size(); ++i) {
            if (text != slot.names[i]) continue;
            slot.set(slot.value, static_cast<std::int32_t>(i));
            return;
        }
    } else if (found->is_number_integer() && slot.names.empty()) {
        if (const auto number = Int32Of(*found)) return slot.set(slot.value, *number);
        return Fail(place, "integer out of range");
    }
    if (slot.names.empty()) return Fail(place, "expected an integer");
    Fail(place, fmt::format("expected one of {0}", fmt::join(slot.names, ", ")));
}

// Returns text just when there is a name to look up. Otherwise the case is finished here: an
// absent key leaves the reference alone, null clears it, and any other kind is reported. Callers
// therefore return without a message of their own.
template <class Slot>
std::optional<std::string> JsonFieldReader::FindReference(std::string_view name, Place& place,
                                                          std::string_view expected, const Slot& slot) {
    const json* found = Find(name, place);
    if (!found) return std::nullopt;
    if (found->is_null()) {
        slot.assign(slot.ref, nullptr);
        return std::nullopt;
    }
    if (!found->is_string()) {
        Fail(place, fmt::format("expected {0}, or null", expected));
        return std::nullopt;
    }
    return found->get<std::string>();
}

void JsonFieldReader::Field(std::string_view name, const fields::RefSlot& slot) {
    Place place;
    const auto target = FindReference(name, place, "the path of an object of this file", slot);
    if (!target) return;
    // Tested after FindReference, so a data asset may still leave a reference out or set it to
    // null.
    if (!context_.objects) return Fail(place, "a data asset cannot refer to scene objects");
    const auto object = context_.objects->find(*target);
    if (object == context_.objects->end()) return Fail(place, fmt::format("no object '{0}' in this file", *target));
    if (!slot.assign(slot.ref, object->second))
        Fail(place, fmt::format("object '{0}' has no {1}", *target, slot.targetType));
}

void JsonFieldReader::Field(std::string_view name, const fields::AssetSlot& slot) {
    Place place;
    const auto fileName = FindReference(name, place, "the file name of a data asset", slot);
    if (!fileName) return;
    // Load reads data asset settings after the whole folder has been through ReadFile, so two
    // assets may name each other. The asset found may still be waiting for its own settings; this
    // stores the reference and does not look inside.
    const auto asset = context_.library->Find(*fileName);
    if (!asset) return Fail(place, fmt::format("no data file '{0}'", *fileName));
    if (!slot.assign(slot.ref, asset)) Fail(place, fmt::format("'{0}' is not a {1}", *fileName, slot.targetType));
}

// The list is resized to the JSON list first, then each element becomes the top frame in turn, so
// a visitor that reads with an empty name gets the element itself. An element that fails to read
// keeps its slot, and later elements keep their index.
void JsonFieldReader::Field(std::string_view name, const fields::ListSlot& slot) {
    Place place;
    const json* found = Find(name, place);
    if (!found) return;
    if (!found->is_array()) return Fail(place, "expected a list");
    slot.resize(slot.list, found->size());
    for (std::size_t i = 0; i < found->size(); ++i) {
        Push((*found)[i], {place.frame, place.key, i});
        slot.visitElement(*this, slot.list, i);
        Pop();
    }
}

void JsonFieldReader::Field(std::string_view name, const fields::RecordSlot& slot) {
    Place place;
    const json* found = Find(name, place);
    if (!found) return;
    if (!found->is_object()) return Fail(place, "expected an object");
    Push(*found, place);
    slot.visit(*this, slot.record);
    // Has to run between the visit and the Pop: before the visit the keys are not yet taken, and
    // after the Pop the outer record would be judged instead.
    ReportUnknownKeys();
    Pop();
}

void JsonFieldReader::Field(std::string_view name, SceneActions& actions) {
    Place place;
    const json* found = Find(name, place);
    if (!found) return;
    if (!context_.objects) return Fail(place, "a data asset cannot refer to scene objects");
    if (!found->is_array()) return Fail(place, "expected a list of actions");
    // Cleared after the kind checks, so a wrong setting leaves the old actions in place, while a
    // valid list replaces them. A faulty action is left out and the others keep their order.
    actions.Clear();
    for (std::size_t i = 0; i < found->size(); ++i)
        if (auto action = ReadAction((*found)[i], {place.frame, place.key, i})) actions.Add(std::move(*action));
}

std::optional<SceneAction> JsonFieldReader::ReadAction(const json& entry, const Place& place) {
    if (!entry.is_object()) {
        Fail(place, R"(expected an action: its "target", "type", "operation" and "argument")");
        return std::nullopt;
    }
    Push(entry, place);
    Claim({"target", "type", "operation", "argument"});  // a key after a wrong one is not unknown
    auto action = ReadActionKeys();
    ReportUnknownKeys();
    Pop();
    return action;
}

// The keys are read in the order they depend on each other: the target finds the object, the type
// picks a component on it or the object itself, and the operation found among that type's
// operations says which arguments to expect. The first failing key ends the action.
// context_.objects is used without a test because the Field method for SceneActions returns early
// when it is null.
std::optional<SceneAction> JsonFieldReader::ReadActionKeys() {
    Place place;
    const json* target = Find("target", place);
    if (!target || !target->is_string()) {
        Fail(place, "expected the path of an object of this file");
        return std::nullopt;
    }
    const auto targetPath = target->get<std::string>();
    const auto object = context_.objects->find(targetPath);
    if (object == context_.objects->end()) {
        Fail(place, fmt::format("no object '{0}' in this file", targetPath));
        return std::nullopt;
    }

    const json* type = Find("type", place);
    if (!type || !type->is_string()) {
        Fail(place, fmt::format(R"(expected a component type, or "{0}" for the object itself)", OBJECT_OPERATIONS_TYPE));
        return std::nullopt;
    }
    const auto typeName = type->get<std::string>();
    SceneAction action;
    // Points at the operations of the chosen type, so the lookup and the message listing the known
    // signatures below serve both components and the object itself.
    const std::vector<Operation>* operations = nullptr;
    if (typeName == OBJECT_OPERATIONS_TYPE) {
        action.target = object->second;
        action.typeName = OBJECT_OPERATIONS_TYPE;
        operations = &TypeRegistry::GameObjectOperations();
    } else {
        const ComponentType* registered = TypeRegistry::FindComponent(typeName);
        if (!registered) {
            Fail(place, fmt::format("unknown component type '{0}'", typeName));
            return std::nullopt;
        }
        Component* component = registered->FindOn(*object->second);
        if (!component) {
            Fail(place, fmt::format("object '{0}' has no {1}", targetPath, typeName));
            return std::nullopt;
        }
        action.target = component;
        action.typeName = registered->name;
        operations = &registered->operations;
    }

    const json* operation = Find("operation", place);
    if (!operation || !operation->is_string()) {
        Fail(place, "expected the name of an operation");
        return std::nullopt;
    }
    action.operation = TypeRegistry::FindOperation(*operations, operation->get<std::string>());
    if (!action.operation) {
        std::vector<std::string_view> known;
        for (const Operation& offered : *operations) known.push_back(offered.signature);
        Fail(place, known.empty() ? fmt::format("{0} has no operations for scene actions", typeName)
                                  : fmt::format("{0} has no operation '{1}'; it has {2}", typeName,
                                                operation->get<std::string>(), fmt::join(known, ", ")));
        return std::nullopt;
    }

    auto arguments = ReadArguments(*action.operation);
    if (!arguments) return std::nullopt;
    action.arguments = std::move(*arguments);
    return action;
}

// An operation without parameters accepts an absent or null argument, one with a single parameter
// takes the value itself, and one with several takes a list of exactly that length. So [3, 4] is
// the vector for a single Vector2, but the values 3 and 4 for two Float parameters.
std::optional<std::vector<ActionValue>> JsonFieldReader::ReadArguments(const Operation& operation) {
    Place place;
    const json* given = Find("argument", place);
    const std::vector<ParameterType>& parameters = operation.parameters;
    if (parameters.empty()) {
        if (!given || given->is_null()) return std::vector<ActionValue>{};
        Fail(place, fmt::format("{0} takes no argument", operation.signature));
        return std::nullopt;
    }
    if (!given) {
        Fail(place, fmt::format("{0} needs an argument", operation.signature));
        return std::nullopt;
    }
    if (parameters.size() > 1 && (!given->is_array() || given->size() != parameters.size())) {
        Fail(place, fmt::format("expected a list of the {0} values {1} takes", parameters.size(), operation.signature));
        return std::nullopt;
    }
    std::vector<ActionValue> values(parameters.size());
    bool ok = true;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters.size() == 1)
            Push(*given, place);
        else
            Push((*given)[i], {place.frame, place.key, i});
        // The call stands before ok, so the remaining arguments are still read, and their errors
        // reported, after one has failed.
        ok = ReadArgument(parameters[i], values[i]) && ok;
        Pop();
    }
    if (!ok) return std::nullopt;
    return values;
}

// Field returns nothing, so success is judged by whether the error count has grown. The value to
// read is the top frame, pushed by ReadArguments, hence the empty names. On failure the value may
// hold a default, which ReadArguments discards with the whole list.
bool JsonFieldReader::ReadArgument(const ParameterType& type, ActionValue& value) {
    const std::size_t errorsBefore = ErrorCount();
    // Each kind is read by the reader of a field of that kind, so the messages are the same.
    const auto read = [&](auto initial) {
        Field("", initial);
        value = std::move(initial);
    };
    using Kind = ParameterType::Kind;
    switch (type.kind) {
        case Kind::Bool:
            read(false);
            break;
        case Kind::Int:
            read(std::int32_t{0});
            break;
        case Kind::Float:
            read(0.0f);
            break;
        case Kind::Text:
            read(std::string{});
            break;
        case Kind::Vector2:
            read(Vec2{0});
            break;
        case Kind::Vector3:
            read(Vec3{0});
            break;
        case Kind::Color:
            read(ColorRGBA{});
            break;
        case Kind::Enum: {
            std::int32_t number = 0;
            Field("", fields::EnumSlot{&number, type.enumNames,
                                       [](void* v, std::int32_t n) { *static_cast<std::int32_t*>(v) = n; },
                                       [](const void* v) { return *static_cast<const std::int32_t*>(v); }});
            value = number;
            break;
        }
        case Kind::Object: {
            Ref<GameObject> object;
            Field("", fields::RefSlot{
                          &object, OBJECT_OPERATIONS_TYPE, &fields::AssignRef<GameObject>,
                          [](const void* r) -> Object* { return static_cast<const Ref<GameObject>*>(r)->Get(); }});
            value = object;
            break;
        }
        case Kind::Asset: {
            // The slot's setter sees only what it is pointed at: the result and the type's test.
            struct Chosen {
                std::shared_ptr<DataAsset> asset;
                bool (*accepts)(const DataAsset&);
            } chosen{nullptr, type.accepts};
            Field("", fields::AssetSlot{&chosen, type.name,
                                        [](void* c, const std::shared_ptr<DataAsset>& asset) {
                                            auto& target = *static_cast<Chosen*>(c);
                                            // Null passes without the type test. Returning false
                                            // leaves the result empty and makes Field report that
                                            // the file is not of the expected type.
                                            if (asset && !target.accepts(*asset)) return false;
                                            target.asset = asset;
                                            return true;
                                        },
                                        [](const void* c) -> const DataAsset* {
                                            return static_cast<const Chosen*>(c)->asset.get();
                                        }});
            value = std::move(chosen.asset);
            break;
        }
    }
    return ErrorCount() == errorsBefore;
}

}  // namespace platform
