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
#include <string>
#include <string_view>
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
    // Reads from `record`, a JSON object found at `path` in the context's file; both outlive the
    // reader.
    JsonFieldReader(const ReadContext& context, const nlohmann::json& record, std::string_view path);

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
    static constexpr std::size_t NO_INDEX = static_cast<std::size_t>(-1);

    // A place in the file, spelled out only when an error names it: below the value of a frame,
    // its field `key` if any and in that, or in the frame's value, the element `index`.
    struct Place {
        std::size_t frame;
        std::optional<std::string_view> key;
        std::size_t index = NO_INDEX;
    };
    struct Frame {
        const nlohmann::json* value;
        Place place;             // where the value is; unused for the first frame
        std::size_t firstTaken;  // its keys that fields and claims took start there in `taken_`
    };

    // Reads `value`, found at `place`, until the frame is popped again.
    void Push(const nlohmann::json& value, const Place& place);
    void Pop();
    std::string Path(const Place& place) const;
    // Counts the entry as taken in the current record.
    void Take(const nlohmann::json& entry);
    // The value a field names (the current value itself for an empty name), or null if absent.
    const nlohmann::json* Find(std::string_view name, Place& place);
    void Fail(const Place& place, std::string reason);
    // The text a reference field holds; nothing when the field is absent, null (the slot is
    // cleared) or not a text (reported).
    template <class Slot>
    std::optional<std::string> FindReference(std::string_view name, Place& place, std::string_view expected,
                                             const Slot& slot);
    template <class T>
    void ReadPlain(std::string_view name, T& value, bool (nlohmann::json::*isKind)() const noexcept,
                   const char* expected);
    // Whether the value is a list of that many numbers.
    static bool IsNumbers(const nlohmann::json& value, std::size_t count);
    // Reads a list of numbers into floats; reports each that no float holds and then reads none.
    bool ReadNumbers(const nlohmann::json& value, const Place& place, float* out);
    // One entry of a scene action list; nothing when it is wrong (reported).
    std::optional<SceneAction> ReadAction(const nlohmann::json& entry, const Place& place);
    std::optional<SceneAction> ReadActionKeys();
    // The constants for the operation's parameters, from the entry's "argument".
    std::optional<std::vector<ActionValue>> ReadArguments(const Operation& operation);
    // One constant of the parameter's type from the current value (the frame on top).
    bool ReadArgument(const ParameterType& type, ActionValue& value);
    std::size_t ErrorCount() const { return context_.report->Errors().size(); }

    const ReadContext& context_;
    std::string_view path_;  // of the first frame's value
    std::vector<Frame> stack_;
    std::vector<const nlohmann::json*> taken_;  // entries of the open frames' records, by frame
};

}  // namespace platform
