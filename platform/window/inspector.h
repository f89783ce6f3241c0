// The inspector: a Dear ImGui panel over the game view (F2 in the windowed player) with the
// hierarchy of the loaded scenes, the selected object's transform and components with every
// field edited in place, its scheduled calls and routines, the variables and saved values, the
// last log lines, and marks in the game view (the selection's outline, colliders, camera
// frustums, and overlays other subsystems add). Edits act on the running game only. While hidden
// it draws nothing and only keeps the last log lines.
#pragma once

#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/math.h"

#include <imgui.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seaside {

class Camera;
class Component;
class Engine;
class FieldEditor;
class Identified;
class SceneObject;
struct FieldInfo;

// What an overlay draws with: lines in the world seen from the main camera, over the scene.
class InspectorView {
public:
    InspectorView(const Camera& camera, ImDrawList& list, Vector2 pointsPerPixel, float screenHeight)
        : camera_(camera), list_(list), pointsPerPixel_(pointsPerPixel), screenHeight_(screenHeight) {}

    const Camera& camera() const { return camera_; }
    ImDrawList& drawList() const { return list_; }
    // A world point in ImGui's coordinates (window points from the top-left); none behind the camera.
    std::optional<ImVec2> toView(const Vector3& world) const;
    // The part of the segment in front of the camera.
    void line(const Vector3& a, const Vector3& b, const Color& color, float thickness = 1.5f) const;

private:
    const Camera& camera_;
    ImDrawList& list_;
    Vector2 pointsPerPixel_;
    float screenHeight_;
};

class Inspector {
public:
    // The panel's width in window units: the window's side panel (Window::setSidePanel).
    static constexpr int kPanelWidth = 400;

    // `contentRoot`: the build's folder, for edits that name templates.
    Inspector(Engine& engine, std::filesystem::path contentRoot);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    bool shown() const { return shown_; }
    void setShown(bool shown) { shown_ = shown; }

    SceneObject* selected() const;
    void select(SceneObject* object);
    // Selects what a click at the screen pixel (from the bottom-left) hits; true when the click is
    // the inspector's (it is shown and picking is on), whether or not it hit something.
    bool pick(Vector2 screen);
    // Whether clicks in the game view select objects (on) or play the game (off).
    bool picking() const { return picking_; }

    // Sets a field of a component or data asset from scene-file JSON, as the field's widget does;
    // false with the reason (runtime state, out of range, no such member, ...).
    bool setField(Identified& owner, const FieldInfo& field, const std::string& json, std::string& error);
    // The component as a scene file writes it: { "type": ..., "enabled": false, <authored fields> }.
    static std::string componentJson(Component& component);

    // A named overlay of the game view, listed with a box to show it (off at first). The
    // navigation mesh and paths and the field-of-view meshes are added by their subsystems here.
    void addOverlay(std::string name, std::function<void(const InspectorView&)> draw);
    // Shows or hides the overlay of that name, as its box does; false when there is none.
    bool setOverlayShown(std::string_view name, bool shown);
    std::vector<std::string> overlayNames() const;
    // Drawn at the top of the panel: the player's own controls (pause, step, speed, restart).
    void setControls(std::function<void()> controls) { controls_ = std::move(controls); }

    // ImGui calls of one frame; nothing while hidden.
    void draw();

private:
    struct Overlay {
        std::string name;
        std::function<void(const InspectorView&)> draw;
        bool shown = false;
    };
    struct Line {
        LogLevel level;
        std::string text;
    };

    void keepLogLines();
    void drawMarks();
    void drawHierarchy();
    void drawTree(SceneObject& object);
    bool matches(const SceneObject& object) const;
    void drawSelected(SceneObject& object);
    void drawComponent(Component& component, size_t index);
    void drawSchedule(SceneObject& object);
    void drawVariables();
    void drawSavedValues();
    void drawLog();

    Engine& engine_;
    std::unique_ptr<FieldEditor> fields_;
    bool shown_ = false;
    bool picking_ = true;
    Ref<SceneObject> selected_; // reads as none once the object is destroyed (a scene load)
    bool revealSelection_ = false;
    std::string filter_;
    std::vector<Overlay> overlays_;
    std::function<void()> controls_;
    LogCapture capture_;
    std::deque<Line> lines_;
    int logLevel_ = 0; // 0: every line, 1: information, 2: errors
};

} // namespace seaside
