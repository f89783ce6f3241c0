/*
 * Draws an immediate-mode editor for the running engine. Each draw first takes over the captured
 * log lines, then puts marks on the game view, then builds the panel from the engine's current
 * state. Object properties and saved values are copied into widgets and written back only when a
 * widget reports a change, while component fields go through the field editor. The selection ties
 * the parts together: picking and the hierarchy set it through select, and the outline, tree and
 * details read it through selected.
 */
#include "platform/window/inspector.h"

#include "platform/content/field_writer.h"
#include "platform/core/engine.h"
#include "platform/core/scheduler.h"
#include "platform/render/camera.h"
#include "platform/services/prefs.h"
#include "platform/window/detail/inspector_fields.h"
#include "platform/window/detail/inspector_view.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace seaside {
namespace {

constexpr size_t kLogLines = 200;
const ImVec4 kInactiveColor{0.55f, 0.55f, 0.55f, 1};
const ImVec4 kErrorColor{1.0f, 0.45f, 0.4f, 1};

ImU32 imColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Both sides are lowered byte by byte, so "DO" is found in "Door"; the casts matter because
// std::tolower is undefined for negative char values.
bool containsNoCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

// A text box over a std::string; true when Enter (or, when `live`, any edit) stored a new text.
bool editText(const char* label, std::string& text, bool live = false) {
    // ImGui edits a plain char array in place, so the text is copied out with 256 bytes to spare,
    // one of them for the terminator: a 10-character name gets 266 bytes and can grow by 255
    // characters before it is stored.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.resize(text.size() + 256, '\0');
    const ImGuiInputTextFlags flags = live ? ImGuiInputTextFlags_None : ImGuiInputTextFlags_EnterReturnsTrue;
    if (!ImGui::InputText(label, buffer.data(), buffer.size(), flags)) return false;
    text = buffer.data();
    return true;
}

std::string objectLabel(const SceneObject& object) {
    std::string label = object.name();
    if (object.tag() != "Untagged") label += "  [" + object.tag() + "]";
    if (object.layer() != 0) label += "  L" + std::to_string(object.layer());
    return label;
}

} // namespace

// ---- InspectorView ------------------------------------------------------------------------------

std::optional<ImVec2> InspectorView::toView(const Vector3& world) const {
    const Vector3 screen = camera_.worldToScreenPoint(world);
    // The negated comparison also turns away a NaN depth, which a plain <= test would let through.
    if (!(screen.z > camera_.nearClipPlane()) || !std::isfinite(screen.x) || !std::isfinite(screen.y))
        return std::nullopt;
    // Screen pixels count up from the bottom, ImGui points down from the top: at height 1080 and
    // 0.5 points per pixel, y 1000 lands at 40.
    return ImVec2(screen.x * pointsPerPixel_.x, (screenHeight_ - screen.y) * pointsPerPixel_.y);
}

void InspectorView::line(const Vector3& a, const Vector3& b, const Color& color, float thickness) const {
    // Cut at the near plane, so a segment reaching behind the camera still shows its front part.
    const float near = camera_.nearClipPlane() + 1e-3f;
    // The thousandth added to the near distance keeps a cut end beyond the plane, as toView
    // rejects points lying on it.
    const float depthA = camera_.worldToScreenPoint(a).z, depthB = camera_.worldToScreenPoint(b).z;
    if (!(depthA > near) && !(depthB > near)) return;
    Vector3 from = a, to = b;
    // Depth is taken as linear along the segment: with near 0.301, depthA -1 and depthB 3, the cut
    // lies 1.301 / 4, about 0.325, of the way from a. The divisor is not zero, as one depth is
    // beyond near and the other is not.
    if (!(depthA > near)) from = a + (b - a) * ((near - depthA) / (depthB - depthA));
    else if (!(depthB > near)) to = a + (b - a) * ((near - depthA) / (depthB - depthA));
    const std::optional<ImVec2> p = toView(from), q = toView(to);
    if (p && q) list_.AddLine(*p, *q, imColor(color), thickness);
}

// ---- Inspector ----------------------------------------------------------------------------------

Inspector::Inspector(Engine& engine, std::filesystem::path contentRoot)
    : engine_(engine), fields_(std::make_unique<FieldEditor>(engine, std::move(contentRoot))) {
    overlays_.push_back({"physics colliders", [this](const InspectorView& view) { drawColliders(view, engine_); }});
    overlays_.push_back({"camera frustums", [this](const InspectorView& view) { drawFrustums(view, engine_); }});
}

// Defined here, where FieldEditor is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
Inspector::~Inspector() = default;

// selected_ is read only through this check, so an object already marked destroyed counts as no
// selection even if the Ref still resolves to it.
SceneObject* Inspector::selected() const {
    SceneObject* object = selected_.get();
    return object && !object->destroyed() ? object : nullptr;
}

// Selecting the current object again returns early, so its row is not scrolled to once more. Null
// clears the selection and asks for no reveal.
void Inspector::select(SceneObject* object) {
    if (object == selected()) return;
    fields_->forgetRefusals();
    selected_ = object;
    revealSelection_ = object != nullptr;
}

bool Inspector::pick(Vector2 screen) {
    if (!shown_ || !picking_) return false;
    select(objectUnder(engine_, screen));
    return true;
}

bool Inspector::setField(Identified& owner, const FieldInfo& field, const std::string& json, std::string& error) {
    return fields_->set(owner, field, json, error);
}

// Splices the fields into the object that starts with the type: {"speed": 3} loses its braces and
// gives {"type": "Mover", "speed": 3}, while an empty {} has length 2 and adds nothing, not even a
// comma. The enabled member is written only when false.
std::string Inspector::componentJson(Component& component) {
    const TypeInfo& type = component.type();
    const std::string fields = fieldsJson(type, component, FieldSelection::Authored);
    std::string out = "{\"type\": " + jsonString(type.shortName);
    if (!component.enabled()) out += ", \"enabled\": false";
    // fieldsJson gives "{...}": its members follow the type's.
    if (fields.size() > 2) out += ", " + fields.substr(1, fields.size() - 2);
    return out + "}";
}

void Inspector::addOverlay(std::string name, std::function<void(const InspectorView&)> draw) {
    overlays_.push_back({std::move(name), std::move(draw)});
}

bool Inspector::setOverlayShown(std::string_view name, bool shown) {
    for (Overlay& overlay : overlays_)
        if (overlay.name == name) {
            overlay.shown = shown;
            return true;
        }
    return false;
}

std::vector<std::string> Inspector::overlayNames() const {
    std::vector<std::string> names;
    for (const Overlay& overlay : overlays_) names.push_back(overlay.name);
    return names;
}

void Inspector::keepLogLines() {
    for (const LogLine& line : capture_.lines()) {
        lines_.push_back({line.level, line.text});
        if (lines_.size() > kLogLines) lines_.pop_front();
    }
    capture_.clear();
}

// The log step comes before the shown check, so lines logged while the panel is hidden are there
// when it opens.
void Inspector::draw() {
    keepLogLines();
    if (!shown_) return;
    drawMarks();

    // Beside the game view, in the window's side panel.
    const ImGuiIO& io = ImGui::GetIO();
    const float width = std::min(static_cast<float>(kPanelWidth), io.DisplaySize.x);
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - width, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(width, io.DisplaySize.y), ImGuiCond_Always);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse;
    if (ImGui::Begin("Inspector", nullptr, flags)) {
        if (controls_) controls_();
        ImGui::Checkbox("Click in the game to select", &picking_);
        if (ImGui::CollapsingHeader("Hierarchy", ImGuiTreeNodeFlags_DefaultOpen)) drawHierarchy();
        if (SceneObject* object = selected();
            object && ImGui::CollapsingHeader("Selected", ImGuiTreeNodeFlags_DefaultOpen))
            drawSelected(*object);
        if (ImGui::CollapsingHeader("Variables")) drawVariables();
        if (ImGui::CollapsingHeader("Saved values")) drawSavedValues();
        if (ImGui::CollapsingHeader("Log")) drawLog();
        // Open at first when an overlay is shown from the start, so its box is seen ticked.
        if (std::any_of(overlays_.begin(), overlays_.end(), [](const Overlay& overlay) { return overlay.shown; }))
            ImGui::SetNextItemOpen(true, ImGuiCond_Once);
        if (ImGui::CollapsingHeader("Overlays"))
            for (Overlay& overlay : overlays_) ImGui::Checkbox(overlay.name.c_str(), &overlay.shown);
    }
    // ImGui wants an End for each Begin, also when Begin returned false.
    ImGui::End();
}

// Marks go to the background draw list, which lies beneath ImGui's windows, so the panel covers
// them. The outline comes last and so on top of the overlays; without a main camera nothing is
// drawn.
void Inspector::drawMarks() {
    const Camera* camera = Camera::main(engine_);
    if (!camera) return;
    const ImGuiIO& io = ImGui::GetIO();
    // A framebuffer scale of 2 gives half a point per pixel; a scale of 0 falls back to 1 instead
    // of dividing by it.
    const Vector2 pointsPerPixel{io.DisplayFramebufferScale.x > 0 ? 1 / io.DisplayFramebufferScale.x : 1,
                                 io.DisplayFramebufferScale.y > 0 ? 1 / io.DisplayFramebufferScale.y : 1};
    const InspectorView view(*camera, *ImGui::GetBackgroundDrawList(), pointsPerPixel,
                             static_cast<float>(engine_.input().screenHeight()));
    for (const Overlay& overlay : overlays_)
        if (overlay.shown) overlay.draw(view);
    if (const SceneObject* object = selected()) drawOutline(view, *object);
}

bool Inspector::matches(const SceneObject& object) const {
    return containsNoCase(object.name(), filter_) || containsNoCase(object.tag(), filter_);
}

// Draws the object's row, then its children by recursion. The click, drag and scroll calls refer
// to the last item submitted, so they must come before the child rows.
void Inspector::drawTree(SceneObject& object) {
    const Transform& transform = object.transform();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (transform.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    const SceneObject* chosen = selected();
    if (&object == chosen) flags |= ImGuiTreeNodeFlags_Selected;
    // A selection made in the game view opens the tree down to it and scrolls it into view.
    if (revealSelection_ && chosen && chosen != &object && chosen->transform().isChildOf(transform))
        ImGui::SetNextItemOpen(true);
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kInactiveColor);
    // The object's address is the ImGui id, so siblings of one name stay apart and a rename leaves
    // the row open or closed as it was.
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", objectLabel(object).c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    // The request stays up until the chosen row is drawn, so a selection made while the tree is
    // collapsed or filtered is still revealed later.
    if (revealSelection_ && &object == chosen) {
        ImGui::SetScrollHereY(0.5f);
        revealSelection_ = false;
    }
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) select(&object);
    if (ImGui::BeginDragDropSource()) {
        // ImGui copies the payload bytes, so this local may go out of scope. The live id travels
        // with the address because a later object could have the same address.
        const DraggedObject dragged{&object, object.liveId()};
        ImGui::SetDragDropPayload(kObjectPayload, &dragged, sizeof dragged);
        ImGui::TextUnformatted(object.name().c_str());
        ImGui::EndDragDropSource();
    }
    // Leaf rows count as open too and need the TreePop below; a closed row must not reach it.
    if (!open) return;
    for (Transform* child : transform.children()) drawTree(child->object());
    ImGui::TreePop();
}

void Inspector::drawHierarchy() {
    editText("filter", filter_, /*live=*/true);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("objects whose name or tag holds this text");
    ImGui::BeginChild("hierarchy", ImVec2(0, ImGui::GetTextLineHeightWithSpacing() * 12), true);
    if (!filter_.empty()) {
        // A flat list of the matches, each with its path.
        engine_.forEachObject([&](SceneObject& object) {
            if (!matches(object)) return true;
            const std::string path = hierarchyPath(object);
            if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kInactiveColor);
            // Text after ## is hidden but counts towards the id, so objects with equal paths
            // remain separate rows.
            if (ImGui::Selectable((path + "##" + std::to_string(reinterpret_cast<uintptr_t>(&object))).c_str(),
                                  &object == selected()))
                select(&object);
            if (!object.activeInHierarchy()) ImGui::PopStyleColor();
            return true;
        });
    } else {
        for (const auto& scene : engine_.loadedScenes()) {
            const bool active = scene.get() == engine_.activeScene();
            if (!ImGui::TreeNodeEx(scene.get(), ImGuiTreeNodeFlags_DefaultOpen, "%s%s", scene->name.c_str(),
                                   active ? "  (active)" : ""))
                continue;
            for (SceneObject* root : scene->roots) drawTree(*root);
            ImGui::TreePop();
        }
        // The objects that survive loads live in a scene of their own.
        std::vector<SceneObject*> kept;
        // Only roots are gathered, as drawTree brings in their children. Collecting them first
        // lets the heading appear only when there is something to list.
        engine_.forEachObject([&](SceneObject& object) {
            if (object.keptAcrossLoads() && !object.transform().parent()) kept.push_back(&object);
            return true;
        });
        if (!kept.empty() && ImGui::TreeNodeEx("kept across loads", ImGuiTreeNodeFlags_DefaultOpen)) {
            for (SceneObject* root : kept) drawTree(*root);
            ImGui::TreePop();
        }
    }
    ImGui::EndChild();
}

void Inspector::drawSelected(SceneObject& object) {
    // Widget ids depend on the object, so a half-typed name or tag does not carry over when the
    // selection changes.
    ImGui::PushID(&object);
    std::string name = object.name();
    if (editText("name", name)) object.setName(name);
    ImGui::TextDisabled("%s%s", hierarchyPath(object).c_str(),
                        object.id().empty() ? "" : ("  id \"" + object.id() + "\"").c_str());
    bool active = object.activeSelf();
    if (ImGui::Checkbox("active", &active)) object.setActive(active);
    ImGui::SameLine();
    ImGui::TextDisabled(object.activeInHierarchy() ? "(in the hierarchy)" : "(not in the hierarchy)");
    std::string tag = object.tag();
    if (editText("tag", tag) && !tag.empty()) object.setTag(tag);
    int layer = object.layer();
    if (ImGui::SliderInt("layer", &layer, 0, 31, "%d", ImGuiSliderFlags_AlwaysClamp)) object.setLayer(layer);

    Transform& transform = object.transform();
    Vector3 position = transform.localPosition(), rotation = transform.localEulerAngles(),
            scale = transform.localScale();
    // DragFloat3 writes three floats starting at x, which relies on x, y and z being adjacent in
    // Vector3; limits 0, 0 mean no clamping. The setters run only on a change, so Euler angles are
    // not written back every frame.
    if (ImGui::DragFloat3("local position", &position.x, 0.05f, 0, 0, "%.4g")) transform.setLocalPosition(position);
    if (ImGui::DragFloat3("local rotation", &rotation.x, 0.5f, 0, 0, "%.4g")) transform.setLocalEulerAngles(rotation);
    if (ImGui::DragFloat3("local scale", &scale.x, 0.01f, 0, 0, "%.4g")) transform.setLocalScale(scale);

    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i)
        drawComponent(*components[i], i);
    drawSchedule(object);
    ImGui::PopID();
}

void Inspector::drawComponent(Component& component, size_t index) {
    ImGui::PushID(static_cast<int>(index));
    const TypeInfo& type = component.type();
    // AllowItemOverlap lets the button placed over the header receive clicks that the header would
    // otherwise take.
    const bool open = ImGui::CollapsingHeader(type.shortName.c_str(), ImGuiTreeNodeFlags_DefaultOpen |
                                                                          ImGuiTreeNodeFlags_AllowItemOverlap);
    ImGui::SameLine(ImGui::GetContentRegionAvail().x - 90);
    if (ImGui::SmallButton("copy as JSON")) ImGui::SetClipboardText(componentJson(component).c_str());
    if (open) {
        bool enabled = component.enabled();
        if (ImGui::Checkbox("enabled", &enabled)) component.setEnabled(enabled);
        for (const FieldInfo& field : type.fields) fields_->draw(component, field);
    }
    ImGui::PopID();
}

// Lists what is pending for the object's components with the time left: a call due at 12.5 shows
// 2.50 s when game time is 10.
void Inspector::drawSchedule(SceneObject& object) {
    if (!ImGui::CollapsingHeader("Scheduled calls and routines")) return;
    const double now = engine_.time().time;
    bool any = false;
    for (const auto& component : object.components()) {
        for (const Scheduler::PendingCall& call : engine_.scheduler().pendingFor(*component)) {
            any = true;
            ImGui::Text("%s.%s in %.2f s%s", component->type().shortName.c_str(), call.method->name.c_str(),
                        call.due - now, call.repeating ? (", every " + std::to_string(call.interval) + " s").c_str() : "");
        }
        for (const RoutineRunner::Waiting& routine : engine_.routines().waitingFor(*component)) {
            any = true;
            // Waits in real seconds have their wake time on the unscaled clock; subtracting game
            // time would give a wrong remainder once the two clocks differ.
            const double clock = routine.wait == RoutineWait::RealSeconds ? engine_.time().unscaledTime : now;
            if (routine.wait == RoutineWait::NextFrame)
                ImGui::Text("%s: a routine waiting for the next frame", component->type().shortName.c_str());
            else
                ImGui::Text("%s: a routine waking in %.2f %s s", component->type().shortName.c_str(),
                            routine.wakeTime - clock, routine.wait == RoutineWait::RealSeconds ? "real" : "game");
        }
    }
    if (!any) ImGui::TextDisabled("none pending");
}

void Inspector::drawVariables() {
    bool any = false;
    for (const auto& [name, asset] : engine_.assets().all()) {
        const FieldInfo* value = asset->type().field("Value");
        if (!value) continue;
        any = true;
        // The edited field has the same name for each asset, so the asset's address is what
        // separates the widgets.
        ImGui::PushID(asset.get());
        ImGui::TextDisabled("%s (%s)", name.c_str(), asset->type().shortName.c_str());
        fields_->draw(*asset, *value);
        ImGui::PopID();
    }
    if (!any) ImGui::TextDisabled("no variables");
}

void Inspector::drawSavedValues() {
    // Reading the store opens it; a run that has not touched it yet keeps it closed.
    if (!engine_.prefsOpened()) {
        ImGui::TextDisabled("the store has not been opened by this run");
        return;
    }
    PreferenceStore& store = engine_.prefs();
    for (PreferenceStore::Entry& entry : store.entries()) {
        // Without the key as id, the "delete" buttons would share one id.
        ImGui::PushID(entry.key.c_str());
        switch (entry.kind) {
        case PreferenceStore::Kind::Integer:
            if (ImGui::InputInt(entry.key.c_str(), &entry.intValue, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue))
                store.setInt(entry.key, entry.intValue);
            break;
        case PreferenceStore::Kind::Float:
            if (ImGui::InputFloat(entry.key.c_str(), &entry.floatValue, 0, 0, "%.6g", ImGuiInputTextFlags_EnterReturnsTrue))
                store.setFloat(entry.key, entry.floatValue);
            break;
        case PreferenceStore::Kind::Text:
            if (editText(entry.key.c_str(), entry.textValue)) store.setString(entry.key, entry.textValue);
            break;
        }
        ImGui::SameLine();
        if (ImGui::SmallButton("delete")) store.deleteKey(entry.key);
        ImGui::PopID();
    }
    if (store.entries().empty()) ImGui::TextDisabled("no saved values");
}

void Inspector::drawLog() {
    // ImGui splits this string at the nulls and stops at an empty item, formed here by the last
    // null and the literal's own terminator. The item order must match the numbers tested in the
    // loop below.
    ImGui::Combo("level", &logLevel_, "every line\0information\0errors\0");
    ImGui::BeginChild("log", ImVec2(0, ImGui::GetTextLineHeightWithSpacing() * 10), true);
    for (const Line& line : lines_) {
        if ((logLevel_ == 1 && line.level != LogLevel::Info) || (logLevel_ == 2 && line.level != LogLevel::Error))
            continue;
        if (line.level == LogLevel::Error) ImGui::TextColored(kErrorColor, "%s", line.text.c_str());
        else ImGui::TextUnformatted(line.text.c_str());
    }
    // Follows new lines only while the view is at the bottom, so scrolling up to read holds the
    // place.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

} // namespace seaside
