/*
 * Draws a reflected field as an ImGui widget and writes the user's edit back. The field is turned
 * into JSON, a widget chosen by its kind edits that JSON in place and reports whether it changed,
 * and only a change is sent back through the field reader. A refused edit leaves its message under
 * the field until a later edit succeeds or the messages are cleared. Objects dropped on a field,
 * and its clear button, skip the JSON and set the target directly. Runtime-only fields are shown
 * but not written.
 */
#include "platform/window/detail/inspector_fields.h"

#include "platform/content/field_reader.h"
#include "platform/content/field_writer.h"
#include "platform/core/engine.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace seaside {
namespace {

using Json = nlohmann::json;

const ImVec4 kRefusedColor{1.0f, 0.45f, 0.4f, 1};

// What a new element of a list (or a constant replacing a variable) starts as.
Json defaultValue(const ValueOps& ops, const FieldInfo& field) {
    switch (ops.kind) {
    case ValueKind::Bool: return false;
    // Starts at the lower limit so that the new value is within range: a field limited to 1 to
    // 1000 starts at 1, where 0 would be outside it.
    case ValueKind::Int: return field.hasRange ? static_cast<int>(field.rangeMin) : 0;
    case ValueKind::Float: return field.hasRange ? field.rangeMin : 0.0f;
    case ValueKind::String: return "";
    case ValueKind::Vector2: return Json::array({0, 0});
    case ValueKind::Vector3: return Json::array({0, 0, 0});
    case ValueKind::Color: return Json::array({1, 1, 1, 1});
    case ValueKind::Enum:
        // A bit set is written as a list of names, so nothing set is an empty list.
        if (field.mask) return Json::array();
        return field.enumNames.empty() ? Json(0) : Json(field.enumNames.front());
    case ValueKind::LayerMask:
    case ValueKind::ResponseList:
    case ValueKind::List: return Json::array();
    // A reference starts as a constant, with the default of the constant's own kind.
    case ValueKind::Reference: return defaultValue(*ops.constantOps, field);
    // Null stands for no target.
    case ValueKind::Asset:
    case ValueKind::Object:
    case ValueKind::Component: return nullptr;
    }
    return nullptr;
}

// Puts the next checkbox on the same line while it fits there.
void flowCheckbox(bool first, const char* label) {
    if (first) return;
    const ImGuiStyle& style = ImGui::GetStyle();
    // The room a checkbox takes: a square box as high as a frame, the inner gap and the label's
    // text.
    const float width = ImGui::GetFrameHeight() + style.ItemInnerSpacing.x + ImGui::CalcTextSize(label).x;
    // Measured from the right edge of the item drawn last, so this must be called right after the
    // previous checkbox and before the next.
    const float right = ImGui::GetItemRectMax().x + style.ItemSpacing.x + width;
    // The content limit is relative to the window, while item positions are on the screen, hence
    // the added window position.
    if (right < ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x) ImGui::SameLine();
}

// Values of another type, null included, give the fallback instead of making the JSON library
// throw.
float number(const Json& value, float otherwise = 0) {
    return value.is_number() ? value.get<float>() : otherwise;
}

template <size_t N> bool floats(const char* label, Json& value, bool color) {
    // The fourth number starts at 1, so a colour given as [1, 0, 0] is shown opaque. There are
    // four numbers whatever N is, because the colour widget reads four.
    std::array<float, 4> n{0, 0, 0, 1};
    for (size_t i = 0; i < N && value.is_array() && i < value.size(); ++i) n[i] = number(value[i], n[i]);
    bool changed = false;
    if (color) changed = ImGui::ColorEdit4(label, n.data(), ImGuiColorEditFlags_Float);
    else if constexpr (N == 2) changed = ImGui::DragFloat2(label, n.data(), 0.05f, 0, 0, "%.4g");
    else changed = ImGui::DragFloat3(label, n.data(), 0.05f, 0, 0, "%.4g");
    // Only the first N numbers are written, so a two-part vector does not gain a third element.
    if (changed) value = Json(std::vector<float>(n.begin(), n.begin() + N));
    return changed;
}

// Assets the value can name: those of the target type.
bool assetChoice(const char* label, Engine& engine, const TypeInfo& target, Json& value) {
    // Anything but a name is shown as "none".
    const std::string current = value.is_string() ? value.get<std::string>() : "none";
    bool changed = false;
    if (ImGui::BeginCombo(label, current.c_str())) {
        if (ImGui::Selectable("none", value.is_null())) {
            value = nullptr;
            changed = true;
        }
        for (const auto& [name, asset] : engine.assets().all()) {
            // Assets of other types are left out, so the list offers only what the field can hold.
            if (!target.isInstance(asset.get())) continue;
            if (ImGui::Selectable(name.c_str(), name == current)) {
                value = name;
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

bool enumValue(const char* label, const FieldInfo& field, Json& value) {
    const std::vector<std::string>& names = field.enumNames;
    if (!field.mask) {
        // A value without a name, such as a bare number, is shown as its JSON text and stays until
        // a name is picked.
        const std::string current = value.is_string() ? value.get<std::string>() : value.dump();
        bool changed = false;
        if (ImGui::BeginCombo(label, current.c_str())) {
            for (const std::string& name : names)
                if (ImGui::Selectable(name.c_str(), name == current)) {
                    value = name;
                    changed = true;
                }
            ImGui::EndCombo();
        }
        return changed;
    }
    // A bit set: one box per member.
    uint32_t bits = value.is_number() ? value.get<uint32_t>() : 0;
    // Each name sets the bit of its position in the list: with names A, B, C the value ["A", "C"]
    // gives 1 + 4 = 5. Names not in the list are skipped.
    if (value.is_array())
        for (const Json& member : value)
            if (auto it = std::find(names.begin(), names.end(), member.get<std::string>()); it != names.end())
                bits |= 1u << (it - names.begin());
    bool changed = false;
    ImGui::TextUnformatted(label);
    // Stops at 32, the width of the bit set; shifting by more would be undefined.
    for (size_t bit = 0; bit < names.size() && bit < 32; ++bit) {
        bool on = bits >> bit & 1u;
        flowCheckbox(bit == 0, names[bit].c_str());
        if (ImGui::Checkbox(names[bit].c_str(), &on)) {
            // The box reports a click, so the bit is flipped rather than set.
            bits ^= 1u << bit;
            changed = true;
        }
    }
    // The list is rebuilt only after a click, in the order of the names. Until then the value
    // keeps its original form, even if it came as a number; an edit drops bits that have no name.
    if (changed) {
        value = Json::array();
        for (size_t bit = 0; bit < names.size() && bit < 32; ++bit)
            if (bits >> bit & 1u) value.push_back(names[bit]);
    }
    return changed;
}

// The value is a list of layer numbers, packed into bits for display: [0, 5] shows as 0x00000021.
// Entries that are not whole numbers from 0 to 31 are passed over, and an edit writes the list
// back without them.
bool layerMask(const char* label, Json& value) {
    uint32_t bits = 0;
    if (value.is_array())
        for (const Json& layer : value)
            if (layer.is_number_integer() && layer.get<int>() >= 0 && layer.get<int>() < 32) bits |= 1u << layer.get<int>();
    bool changed = false;
    if (ImGui::TreeNode(label, "%s: 0x%08x", label, bits)) {
        for (int layer = 0; layer < 32; ++layer) {
            bool on = bits >> layer & 1u;
            // Eight boxes to a row, so the layers fill four rows.
            if (layer % 8 != 0) ImGui::SameLine();
            // The boxes share one hidden label, so the layer number is what tells them apart to
            // ImGui.
            ImGui::PushID(layer);
            if (ImGui::Checkbox("##layer", &on)) {
                bits ^= 1u << layer;
                changed = true;
            }
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("layer %d", layer);
            ImGui::PopID();
        }
        ImGui::TreePop();
    }
    if (changed) {
        value = Json::array();
        for (int layer = 0; layer < 32; ++layer)
            if (bits >> layer & 1u) value.push_back(layer);
    }
    return changed;
}

// Shows the calls without letting them be edited, so it reports no change.
void responseList(const char* label, const Json& value) {
    ImGui::Text("%s: %zu call(s)", label, value.is_array() ? value.size() : size_t{0});
    if (!value.is_array() || value.empty()) return;
    // When the table is not begun it must not be ended either, hence the early return.
    if (!ImGui::BeginTable(label, 3, ImGuiTableFlags_Borders | ImGuiTableFlags_SizingStretchProp)) return;
    ImGui::TableSetupColumn("target");
    ImGui::TableSetupColumn("call");
    ImGui::TableSetupColumn("argument");
    ImGui::TableHeadersRow();
    for (const Json& call : value) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        // The returned copy lives as long as this reference does.
        const Json& target = call.value("target", Json());
        ImGui::TextUnformatted((target.is_string() ? target.get<std::string>() : target.dump()).c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(call.value("call", std::string()).c_str());
        ImGui::TableNextColumn();
        if (call.contains("argument")) ImGui::TextUnformatted(call["argument"].dump().c_str());
    }
    ImGui::EndTable();
}

// Declared ahead because lists and references draw their contents through it, and it calls them in
// turn.
bool valueWidget(const char* label, const ValueOps& ops, const FieldInfo& field, Json& value, Engine& engine);

bool listWidget(const char* label, const ValueOps& ops, const FieldInfo& field, Json& value, Engine& engine) {
    // A value of another type is treated as an empty list. That alone is not reported as a change,
    // so the field is not written until the user edits it.
    if (!value.is_array()) value = Json::array();
    bool changed = false;
    if (ImGui::TreeNode(label, "%s [%zu]", label, value.size())) {
        for (size_t i = 0; i < value.size(); ++i) {
            // Elements are told apart by index, also when their widgets have the same inner
            // labels.
            ImGui::PushID(static_cast<int>(i));
            const std::string element = "[" + std::to_string(i) + "]";
            // Elements are drawn with the list's own field, so its range and enum names apply to
            // each of them.
            changed |= valueWidget(element.c_str(), *ops.elementOps, field, value[i], engine);
            ImGui::PopID();
        }
        if (ImGui::SmallButton("+")) {
            // A new element repeats the last one, so [3, 7] becomes [3, 7, 7]; an empty list gets
            // the default. The conditional yields a copy, so growing the array cannot disturb its
            // source.
            value.push_back(value.empty() ? defaultValue(*ops.elementOps, field) : value.back());
            changed = true;
        }
        ImGui::SameLine();
        if (!value.empty() && ImGui::SmallButton("-")) {
            value.erase(value.size() - 1);
            changed = true;
        }
        ImGui::TreePop();
    }
    return changed;
}

// A value is either a constant or an object with the key "variable" naming an asset. Switching
// between the two discards the old content: a constant restarts from its default and a variable
// from no asset.
bool referenceWidget(const char* label, const ValueOps& ops, const FieldInfo& field, Json& value, Engine& engine) {
    const bool variable = value.is_object() && value.contains("variable");
    // Keeps the two buttons of one reference apart from those of another, as their labels are the
    // same everywhere.
    ImGui::PushID(label);
    int mode = variable ? 1 : 0;
    bool changed = false;
    // A click on the button already chosen also returns true. The second condition keeps such a
    // click from resetting the constant or, below, clearing the variable.
    if (ImGui::RadioButton("constant", &mode, 0) && variable) {
        value = defaultValue(*ops.constantOps, field);
        changed = true;
    }
    ImGui::SameLine();
    if (ImGui::RadioButton("variable", &mode, 1) && !variable) {
        value = Json{{"variable", nullptr}};
        changed = true;
    }
    ImGui::PopID();
    // The buttons have already updated the mode, and the value was converted with it, so the
    // matching widget appears in the same frame as the switch.
    if (mode == 1) {
        Json name = value.value("variable", Json());
        if (assetChoice(label, engine, ops.targetType(), name)) {
            // The choice works on the bare name, which is wrapped again here to keep the value a
            // variable reference.
            value = Json{{"variable", name}};
            changed = true;
        }
    } else {
        changed |= valueWidget(label, *ops.constantOps, field, value, engine);
    }
    return changed;
}

// True means that the value now holds the user's edit and should be written back. A value of an
// unexpected type is shown as a neutral one, such as false, 0 or an empty text, and is not
// replaced until edited.
bool valueWidget(const char* label, const ValueOps& ops, const FieldInfo& field, Json& value, Engine& engine) {
    switch (ops.kind) {
    case ValueKind::Bool: {
        bool on = value.is_boolean() && value.get<bool>();
        if (!ImGui::Checkbox(label, &on)) return false;
        value = on;
        return true;
    }
    case ValueKind::Int: {
        int n = value.is_number() ? value.get<int>() : 0;
        // A number typed into a slider is clamped to the range, as the loader would refuse it.
        const bool changed = field.hasRange ? ImGui::SliderInt(label, &n, static_cast<int>(field.rangeMin),
                                                               static_cast<int>(field.rangeMax), "%d",
                                                               ImGuiSliderFlags_AlwaysClamp)
                                            : ImGui::DragInt(label, &n);
        if (changed) value = n;
        return changed;
    }
    case ValueKind::Float: {
        // Not finite reads as null: shown as 0 until set.
        float n = number(value);
        // One percent of the value per pixel, but at least 0.01: a value of 250 moves by 2.5 and
        // one of 0.2 by 0.01.
        const float speed = 0.01f * std::max(1.0f, std::abs(n));
        const bool changed = field.hasRange ? ImGui::SliderFloat(label, &n, field.rangeMin, field.rangeMax, "%.4g",
                                                                 ImGuiSliderFlags_AlwaysClamp)
                                            : ImGui::DragFloat(label, &n, speed, 0, 0, "%.4g");
        if (changed) value = n;
        return changed;
    }
    case ValueKind::String: {
        std::string text = value.is_string() ? value.get<std::string>() : "";
        std::vector<char> buffer(text.begin(), text.end());
        // Leaves room for 255 more characters and the terminating zero. The widget edits in place
        // within this size and cannot grow the buffer.
        buffer.resize(text.size() + 256, '\0');
        // Reports a change on Enter only, so unfinished text is not sent to the field.
        if (!ImGui::InputText(label, buffer.data(), buffer.size(), ImGuiInputTextFlags_EnterReturnsTrue)) return false;
        // Read up to the first zero, which leaves the unused rest of the buffer out of the value.
        value = std::string(buffer.data());
        return true;
    }
    case ValueKind::Vector2: return floats<2>(label, value, false);
    case ValueKind::Vector3: return floats<3>(label, value, false);
    case ValueKind::Color: return floats<4>(label, value, true);
    case ValueKind::Enum: return enumValue(label, field, value);
    case ValueKind::LayerMask: return layerMask(label, value);
    case ValueKind::Asset: return assetChoice(label, engine, ops.targetType(), value);
    case ValueKind::Object:
    case ValueKind::Component: {
        // Objects are named by the scene file's ids, which only a scene file can resolve.
        const std::string shown = value.is_string() ? value.get<std::string>() : value.dump();
        // Shown as text only; the target is changed by dropping an object or by the clear button,
        // not through the JSON.
        ImGui::LabelText(label, "%s", shown.c_str());
        return false;
    }
    case ValueKind::ResponseList: responseList(label, value); return false;
    case ValueKind::Reference: return referenceWidget(label, ops, field, value, engine);
    case ValueKind::List: return listWidget(label, ops, field, value, engine);
    }
    return false;
}

// An object or component field takes an object dragged from the hierarchy (for a component
// field, that object's component of the field's type; an object without one changes nothing),
// and "x" empties it.
void objectDrop(Identified& owner, const FieldInfo& field) {
    const ValueOps& ops = *field.ops;
    void* address = field.address(&owner);
    // The drop target is the item drawn last, so this has to follow the field's own widget.
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kObjectPayload)) {
            DraggedObject dragged;
            // Copied out because the payload is plain bytes owned by ImGui, with no promise of
            // alignment.
            std::memcpy(&dragged, payload->Data, sizeof dragged);
            // The object may have been destroyed during the drag, so its id is checked before the
            // pointer is followed.
            if (LiveSlots::alive(dragged.id)) {
                Identified* target = dragged.object;
                if (ops.kind == ValueKind::Component) target = dragged.object->getComponent(ops.targetType());
                if (target) ops.setTarget(address, target);
            }
        }
        ImGui::EndDragDropTarget();
    }
    // The clear button appears only while there is a target. This is asked after the drop, so a
    // new target gets its button at once.
    if (ops.getTarget(address)) {
        ImGui::SameLine();
        if (ImGui::SmallButton("x")) ops.setTarget(address, nullptr);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("none");
    }
}

} // namespace

bool FieldEditor::set(Identified& owner, const FieldInfo& field, const std::string& json, std::string& error) {
    // Refusals are kept per owner and field, so the same field of two objects can show different
    // messages.
    const auto key = std::pair<const Identified*, const FieldInfo*>(&owner, &field);
    if (setFieldJson(engine_, root_, field, owner, json, error)) {
        // A success removes the message of an earlier refusal, which would otherwise stay under a
        // field that is now accepted.
        refused_.erase(key);
        return true;
    }
    refused_[key] = error;
    return false;
}

void FieldEditor::forgetRefusals() { refused_.clear(); }

void FieldEditor::draw(Identified& owner, const FieldInfo& field) {
    // The field's address serves as the id, so two fields with the same name do not share widget
    // state.
    ImGui::PushID(&field);
    // Read afresh in each call, so the widget follows changes made elsewhere. A text that does not
    // parse gives a discarded value instead of an exception, and the widgets treat it like any
    // value of an unexpected type.
    Json value = Json::parse(fieldJson(field, owner), nullptr, /*allow_exceptions=*/false);
    if (field.runtimeOnly) ImGui::BeginDisabled();
    const bool changed = valueWidget(field.name.c_str(), *field.ops, field, value, engine_);
    if (field.runtimeOnly) ImGui::EndDisabled();
    // The hint must show for disabled fields too, which ImGui does not count as hovered by
    // default.
    if (!field.hint.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s%s", field.hint.c_str(), field.runtimeOnly ? " (runtime state)" : "");
    const ValueKind kind = field.kind();
    // Kept outside the disabled block, so runtime-only fields have to be excluded here by hand.
    if ((kind == ValueKind::Object || kind == ValueKind::Component) && !field.runtimeOnly) objectDrop(owner, field);
    std::string error;
    // The whole value is written, even when one element of a list changed. The error needs no
    // handling here, since a refusal is stored with its text.
    if (changed && !field.runtimeOnly) set(owner, field, value.dump(), error);
    // Looked up after the write, so a refusal shows in the frame of the edit, and again in later
    // frames from the stored entry.
    const auto refused = refused_.find({&owner, &field});
    if (refused != refused_.end()) ImGui::TextColored(kRefusedColor, "%s", refused->second.c_str());
    ImGui::PopID();
}

} // namespace seaside
