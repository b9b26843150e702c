#include "platform/io/JsonFieldReader.h"

#include "platform/io/AssetLibrary.h"

#include <fmt/format.h>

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

JsonFieldReader::JsonFieldReader(const ReadContext& context, const json& record, std::string path) : context_(context) {
    stack_.push_back({&record, std::move(path), {}});
}

void JsonFieldReader::Claim(std::initializer_list<const char*> keys) {
    for (const char* key : keys) stack_.back().seen.insert(key);
}

void JsonFieldReader::ReportUnknownKeys() { ReportUnknownKeys(stack_.back()); }

void JsonFieldReader::ReportUnknownKeys(const Frame& frame) {
    if (!frame.value->is_object()) return;
    for (const auto& [key, value] : frame.value->items())
        if (!frame.seen.contains(key)) Fail(frame.path + "/" + key, "no such setting");
}

const json* JsonFieldReader::Find(std::string_view name, std::string& path) {
    Frame& frame = stack_.back();
    if (name.empty()) {
        path = frame.path;
        return frame.value;
    }
    frame.seen.insert(std::string(name));
    path = frame.path + "/" + std::string(name);
    if (!frame.value->is_object()) return nullptr;
    const auto found = frame.value->find(name);
    return found == frame.value->end() ? nullptr : &*found;
}

void JsonFieldReader::Fail(const std::string& path, std::string reason) {
    context_.report->Add({context_.file, path, std::move(reason)});
}

template <class T>
void JsonFieldReader::ReadPlain(std::string_view name, T& value, bool (json::*isKind)() const noexcept,
                                const char* expected) {
    std::string path;
    const json* found = Find(name, path);
    if (!found) return;
    if ((found->*isKind)())
        value = found->get<T>();
    else
        Fail(path, expected);
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
    ReadPlain(name, value, &json::is_boolean, "expected true or false");
}

void JsonFieldReader::Field(std::string_view name, std::int32_t& value) {
    std::string path;
    const json* found = Find(name, path);
    if (!found) return;
    if (!found->is_number_integer()) return Fail(path, "expected an integer");
    const auto number = Int32Of(*found);
    if (!number) return Fail(path, "integer out of range");
    value = *number;
}

void JsonFieldReader::Field(std::string_view name, float& value) {
    std::string path;
    const json* found = Find(name, path);
    if (!found) return;
    if (!found->is_number()) return Fail(path, "expected a number");
    if (!FitsFloat(*found)) return Fail(path, OutOfFloatRange(*found));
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

bool JsonFieldReader::ReadNumbers(const json& value, const std::string& path, float* out) {
    bool fits = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (FitsFloat(value[i])) continue;
        Fail(fmt::format("{0}/{1}", path, i), OutOfFloatRange(value[i]));
        fits = false;
    }
    if (!fits) return false;
    for (std::size_t i = 0; i < value.size(); ++i) out[i] = value[i].get<float>();
    return true;
}

void JsonFieldReader::Field(std::string_view name, Vec2& value) {
    std::string path;
    const json* found = Find(name, path);
    if (!found) return;
    if (!IsNumbers(*found, 2)) return Fail(path, "expected [x, y]");
    ReadNumbers(*found, path, &value.x);
}

void JsonFieldReader::Field(std::string_view name, Vec3& value) {
    std::string path;
    const json* found = Find(name, path);
    if (!found) return;
    if (!IsNumbers(*found, 3)) return Fail(path, "expected [x, y, z]");
    ReadNumbers(*found, path, &value.x);
}

void JsonFieldReader::Field(std::string_view name, ColorRGBA& value) {
    std::string path;
    const json* found = Find(name, path);
    if (!found) return;
    if (!IsNumbers(*found, 4) && !IsNumbers(*found, 3)) return Fail(path, "expected [r, g, b] or [r, g, b, a]");
    float rgba[4] = {0, 0, 0, 1};
    if (ReadNumbers(*found, path, rgba)) value = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void JsonFieldReader::Field(std::string_view name, const fields::EnumSlot& slot) {
    std::string path;
    const json* found = Find(name, path);
    if (!found) return;
    if (found->is_string()) {
        const auto text = found->get<std::string>();
        for (std::size_t i = 0; i < slot.names.size(); ++i) {
            if (text != slot.names[i]) continue;
            slot.set(slot.value, static_cast<std::int32_t>(i));
            return;
        }
    } else if (found->is_number_integer() && slot.names.empty()) {
        if (const auto number = Int32Of(*found)) return slot.set(slot.value, *number);
        return Fail(path, "integer out of range");
    }
    if (slot.names.empty()) return Fail(path, "expected an integer");
    Fail(path, fmt::format("expected one of {0}", fmt::join(slot.names, ", ")));
}

template <class Slot>
std::optional<std::string> JsonFieldReader::FindReference(std::string_view name, std::string& path,
                                                          std::string_view expected, const Slot& slot) {
    const json* found = Find(name, path);
    if (!found) return std::nullopt;
    if (found->is_null()) {
        slot.assign(slot.ref, nullptr);
        return std::nullopt;
    }
    if (!found->is_string()) {
        Fail(path, fmt::format("expected {0}, or null", expected));
        return std::nullopt;
    }
    return found->get<std::string>();
}

void JsonFieldReader::Field(std::string_view name, const fields::RefSlot& slot) {
    std::string path;
    const auto target = FindReference(name, path, "the path of an object of this file", slot);
    if (!target) return;
    if (!context_.objects) return Fail(path, "a data asset cannot refer to scene objects");
    const auto object = context_.objects->find(*target);
    if (object == context_.objects->end()) return Fail(path, fmt::format("no object '{0}' in this file", *target));
    if (!slot.assign(slot.ref, object->second))
        Fail(path, fmt::format("object '{0}' has no {1}", *target, slot.targetType));
}

void JsonFieldReader::Field(std::string_view name, const fields::AssetSlot& slot) {
    std::string path;
    const auto fileName = FindReference(name, path, "the file name of a data asset", slot);
    if (!fileName) return;
    const auto asset = context_.library->Find(*fileName);
    if (!asset) return Fail(path, fmt::format("no data file '{0}'", *fileName));
    if (!slot.assign(slot.ref, asset)) Fail(path, fmt::format("'{0}' is not a {1}", *fileName, slot.targetType));
}

void JsonFieldReader::Field(std::string_view name, const fields::ListSlot& slot) {
    std::string path;
    const json* found = Find(name, path);
    if (!found) return;
    if (!found->is_array()) return Fail(path, "expected a list");
    slot.resize(slot.list, found->size());
    for (std::size_t i = 0; i < found->size(); ++i) {
        stack_.push_back({&(*found)[i], fmt::format("{0}/{1}", path, i), {}});
        slot.visitElement(*this, slot.list, i);
        stack_.pop_back();
    }
}

void JsonFieldReader::Field(std::string_view name, const fields::RecordSlot& slot) {
    std::string path;
    const json* found = Find(name, path);
    if (!found) return;
    if (!found->is_object()) return Fail(path, "expected an object");
    stack_.push_back({found, path, {}});
    slot.visit(*this, slot.record);
    ReportUnknownKeys(stack_.back());
    stack_.pop_back();
}

}  // namespace platform
