/*
 * Turns a walk over a record's fields into Dear ImGui widgets. Plain values are bound to their
 * widget by address, enums go through a copy and the slot's get and set, and references, assets
 * and actions come out as text. Lists and records open a tree node and hand this same editor to
 * the slot, so nested data recurses through the Field overloads. The label buffer, element index
 * and changed flag are shared by the whole recursion, so a label has to be used before nested
 * fields are visited.
 */
#include "platform/app/FieldEditor.h"

#include "platform/core/Component.h"
#include "platform/core/DataAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneActions.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_stdlib.h>

namespace platform {
namespace {

// Drag speeds per pixel of mouse travel: fine enough for the unit-sized settings most fields
// hold (durations, distances, fractions); Ctrl+click on a field types a value instead.
constexpr float FLOAT_DRAG_SPEED = 0.01f;
constexpr float INT_DRAG_SPEED = 0.2f;

// The vector and color widgets get the address of the first member and write the following floats
// through it, so padding would send edits to the wrong place.
static_assert(sizeof(Vec2) == 2 * sizeof(float) && sizeof(Vec3) == 3 * sizeof(float));
static_assert(sizeof(ColorRGBA) == 4 * sizeof(float), "edited as four floats in a row");

// What a reference shows: the name of the object it points to (for a component, its object's).
const char* TargetName(const Object* target) {
    // A null target fails both casts and ends at "(none)".
    if (const auto* object = dynamic_cast<const GameObject*>(target)) return object->Name().c_str();
    if (const auto* component = dynamic_cast<const Component*>(target))
        return component->GetGameObject().Name().c_str();
    return "(none)";
}

}  // namespace

const char* FieldEditor::Label(std::string_view name) {
    // One byte is held back for the terminator, so a name over 63 characters is cut. An empty name
    // marks a list element: index 2 gives "[2]".
    const auto written = name.empty() ? fmt::format_to_n(label_, LABEL_CAPACITY - 1, "[{}]", elementIndex_)
                                      : fmt::format_to_n(label_, LABEL_CAPACITY - 1, "{}", name);
    *written.out = '\0';
    return label_;
}

void FieldEditor::Field(std::string_view name, bool& value) { Edited(ImGui::Checkbox(Label(name), &value)); }

void FieldEditor::Field(std::string_view name, std::int32_t& value) {
    Edited(ImGui::DragInt(Label(name), &value, INT_DRAG_SPEED));
}

void FieldEditor::Field(std::string_view name, float& value) {
    // Equal limits (0, 0) tell Dear ImGui not to clamp the value.
    Edited(ImGui::DragFloat(Label(name), &value, FLOAT_DRAG_SPEED, 0, 0, "%.3f"));
}

void FieldEditor::Field(std::string_view name, std::string& value) { Edited(ImGui::InputText(Label(name), &value)); }

void FieldEditor::Field(std::string_view name, Vec2& value) {
    Edited(ImGui::DragFloat2(Label(name), &value.x, FLOAT_DRAG_SPEED, 0, 0, "%.3f"));
}

void FieldEditor::Field(std::string_view name, Vec3& value) {
    Edited(ImGui::DragFloat3(Label(name), &value.x, FLOAT_DRAG_SPEED, 0, 0, "%.3f"));
}

void FieldEditor::Field(std::string_view name, ColorRGBA& value) {
    Edited(ImGui::ColorEdit4(Label(name), &value.r, ImGuiColorEditFlags_Float));
}

void FieldEditor::Field(std::string_view name, const fields::EnumSlot& slot) {
    const char* label = Label(name);
    std::int32_t current = slot.get(slot.value);
    if (slot.names.empty()) {  // an enum without names is a number, as in the data files
        if (ImGui::DragInt(label, &current, INT_DRAG_SPEED)) {
            slot.set(slot.value, current);
            Edited(true);
        }
        return;
    }
    // A value outside the names still shows, as its number: with three names, 5 reads "5" and no
    // entry is selected.
    const bool named = current >= 0 && static_cast<std::size_t>(current) < slot.names.size();
    char number[16];
    *fmt::format_to_n(number, sizeof number - 1, "{}", current).out = '\0';
    if (!ImGui::BeginCombo(label, named ? slot.names[current] : number)) return;
    for (std::size_t i = 0; i < slot.names.size(); ++i) {
        const bool selected = static_cast<std::size_t>(current) == i;
        // Picking the entry that is already selected writes nothing and does not count as an edit.
        if (ImGui::Selectable(slot.names[i], selected) && !selected) {
            slot.set(slot.value, static_cast<std::int32_t>(i));
            Edited(true);
        }
    }
    ImGui::EndCombo();
}

void FieldEditor::Field(std::string_view name, const fields::RefSlot& slot) {
    ImGui::LabelText(Label(name), "%s", TargetName(slot.get(slot.ref)));
}

void FieldEditor::Field(std::string_view name, const fields::AssetSlot& slot) {
    const DataAsset* asset = slot.get(slot.ref);
    const char* shown = !asset ? "(none)" : asset->FileName().empty() ? "(made in code)" : asset->FileName().c_str();
    ImGui::LabelText(Label(name), "%s", shown);
}

void FieldEditor::Field(std::string_view name, const fields::ListSlot& slot) {
    const char* label = Label(name);
    const std::size_t size = slot.size(slot.list);
    // The bare label is the node's ID and the count is only display text, so the node stays open
    // when the size changes.
    if (!ImGui::TreeNodeEx(label, ImGuiTreeNodeFlags_None, "%s (%zu)", label, size)) return;
    for (std::size_t i = 0; i < size; ++i) {
        // Elements often repeat the same field names; the pushed index keeps their widget IDs
        // apart.
        ImGui::PushID(static_cast<int>(i));
        // Set anew on every pass, because a list nested in the previous element leaves its own
        // index here.
        elementIndex_ = i;
        slot.visitElement(*this, slot.list, i);
        ImGui::PopID();
    }
    ImGui::TreePop();
}

void FieldEditor::Field(std::string_view name, const fields::RecordSlot& slot) {
    // TreePop may only follow a node that returned open, hence the early return.
    if (!ImGui::TreeNode(Label(name))) return;
    slot.visit(*this, slot.record);
    ImGui::TreePop();
}

void FieldEditor::Field(std::string_view name, SceneActions& actions) {
    const char* label = Label(name);
    const auto& entries = actions.Entries();
    if (!ImGui::TreeNodeEx(label, ImGuiTreeNodeFlags_None, "%s (%zu)", label, entries.size())) return;
    for (const SceneAction& action : entries) {
        Describe(action, actionText_);
        ImGui::BulletText("%s", actionText_);
    }
    ImGui::TreePop();
}

}  // namespace platform
