// The inspector's field widgets: each reflected value shown with the widget its kind needs and
// every edit stored as scene-file JSON through the content loader's checks (field_reader.h), so
// an edit in place follows the same ranges, member names and asset names as a file.
#pragma once

#include "platform/core/handle.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace seaside {

class Engine;
class SceneObject;
struct FieldInfo;

// An object dragged from the hierarchy onto an object or component field: the ImGui payload.
inline constexpr const char* kObjectPayload = "seaside.object";
struct DraggedObject {
    SceneObject* object;
    LiveSlots::Id id; // the object may be gone by the time it is dropped
};

class FieldEditor {
public:
    FieldEditor(Engine& engine, std::filesystem::path root) : engine_(engine), root_(std::move(root)) {}

    // The field of `owner` (a component or data asset): editable unless it is runtime state,
    // with the last refused edit's reason under it.
    void draw(Identified& owner, const FieldInfo& field);
    // Stores scene-file JSON into the field; false with the reason, also shown under the field.
    bool set(Identified& owner, const FieldInfo& field, const std::string& json, std::string& error);
    // Drops the reasons shown (another selection: their owners may be gone).
    void forgetRefusals();

private:
    Engine& engine_;
    std::filesystem::path root_;
    std::map<std::pair<const Identified*, const FieldInfo*>, std::string> refused_;
};

} // namespace seaside
