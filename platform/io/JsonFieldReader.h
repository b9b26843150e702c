// Reads settings from JSON into whatever a Fields list names, reporting every value of the wrong
// kind, every reference that leads nowhere and every key that names no field; scene actions are
// checked against the operations their types register. Private to the scene-data reader.
#pragma once

#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneActions.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

class AssetLibrary;

struct ReadContext {
    std::string file;
    DataReport* report;
    const AssetLibrary* library;
    // Objects of the file being built, by path ("Level/Markers/Start"); null while reading assets.
    const std::map<std::string, GameObject*>* objects = nullptr;
};

class JsonFieldReader final : public FieldVisitor {
public:
    // Reads from `record`, a JSON object found at `path` in the context's file.
    JsonFieldReader(const ReadContext& context, const nlohmann::json& record, std::string path);

    // Marks keys that the caller reads itself.
    void Claim(std::initializer_list<const char*> keys);
    // Reports the record's keys that no field and no claim took.
    void ReportUnknownKeys();

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, std::int32_t& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Vec2& value) override;
    void Field(std::string_view name, Vec3& value) override;
    void Field(std::string_view name, ColorRGBA& value) override;
    void Field(std::string_view name, const fields::EnumSlot& slot) override;
    void Field(std::string_view name, const fields::RefSlot& slot) override;
    void Field(std::string_view name, const fields::AssetSlot& slot) override;
    void Field(std::string_view name, const fields::ListSlot& slot) override;
    void Field(std::string_view name, const fields::RecordSlot& slot) override;
    void Field(std::string_view name, SceneActions& actions) override;

private:
    struct Frame {
        const nlohmann::json* value;
        std::string path;
        std::set<std::string, std::less<>> seen;
    };

    // The value a field names (the current value itself for an empty name), or null if absent.
    const nlohmann::json* Find(std::string_view name, std::string& path);
    void Fail(const std::string& path, std::string reason);
    // The text a reference field holds; nothing when the field is absent, null (the slot is
    // cleared) or not a text (reported).
    template <class Slot>
    std::optional<std::string> FindReference(std::string_view name, std::string& path, std::string_view expected,
                                             const Slot& slot);
    template <class T>
    void ReadPlain(std::string_view name, T& value, bool (nlohmann::json::*isKind)() const noexcept,
                   const char* expected);
    // Whether the value is a list of that many numbers.
    static bool IsNumbers(const nlohmann::json& value, std::size_t count);
    // Reads a list of numbers into floats; reports each that no float holds and then reads none.
    bool ReadNumbers(const nlohmann::json& value, const std::string& path, float* out);
    void ReportUnknownKeys(const Frame& frame);
    // One entry of a scene action list; nothing when it is wrong (reported).
    std::optional<SceneAction> ReadAction(const nlohmann::json& entry, const std::string& path);
    std::optional<SceneAction> ReadActionKeys();
    // The constants for the operation's parameters, from the entry's "argument".
    std::optional<std::vector<ActionValue>> ReadArguments(const Operation& operation);
    // One constant of the parameter's type from the current value (the frame on top).
    bool ReadArgument(const ParameterType& type, ActionValue& value);
    std::size_t ErrorCount() const { return context_.report->Errors().size(); }

    const ReadContext& context_;
    std::vector<Frame> stack_;
};

}  // namespace platform
