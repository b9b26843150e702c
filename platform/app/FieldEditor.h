// FieldEditor: the developer panel's view of one record's settings (a component's, an object
// header's, a data record's). It walks the record's Fields list and draws one Dear ImGui widget
// per field into the current window, writing edits straight into the record, so settings change
// while the game runs. References, asset references and scene actions are shown, not edited:
// choosing another object, file or operation would need a picker the panel does not have.
#pragma once

#include "platform/core/Fields.h"

#include <cstddef>

namespace platform {

class FieldEditor final : public FieldVisitor {
public:
    // Whether any field was edited since the inspector was made.
    bool Changed() const { return changed_; }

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
    static constexpr std::size_t LABEL_CAPACITY = 64;
    static constexpr std::size_t ACTION_TEXT_CAPACITY = 160;

    // The field's name as Dear ImGui wants it (terminated); a list element is labelled by its
    // index. Valid until the next call.
    const char* Label(std::string_view name);
    void Edited(bool edited) { changed_ = changed_ || edited; }

    char label_[LABEL_CAPACITY] = {};
    char actionText_[ACTION_TEXT_CAPACITY] = {};
    std::size_t elementIndex_ = 0;  // of the list element being visited
    bool changed_ = false;
};

}  // namespace platform
