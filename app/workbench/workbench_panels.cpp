/*
 * Draws the workbench's ImGui parts and bundles them with the key and pointer handling into the
 * callbacks a window calls. Buttons and keys end in the same PlayControls requests, which take
 * effect later in the loop, not while drawing. The callbacks hold references, so the objects they
 * use must outlive them.
 */
#include "app/workbench/workbench_panels.h"

#include "app/workbench/hot_reload.h"
#include "app/workbench/play_controls.h"
#include "platform/window/inspector.h"

#include <imgui.h>

namespace seaside {
namespace {

// Keeps a long list from filling the view: with 15 faults, 12 are listed and a last line counts
// the other 3.
constexpr size_t kFaultsShown = 12;

void drawFaults(const HotReload& reload) {
    const std::vector<ContentIssue>& faults = reload.faults();
    if (faults.empty()) return;
    const ImGuiIO& io = ImGui::GetIO();
    // The pivot (0, 1) pins the window's bottom left corner 8 pixels above the lower edge, so the
    // box grows upwards as faults are added.
    ImGui::SetNextWindowPos(ImVec2(8, io.DisplaySize.y - 8), ImGuiCond_Always, ImVec2(0, 1));
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(io.DisplaySize.x - 16, io.DisplaySize.y * 0.5f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.35f, 0.05f, 0.05f, 1));
    // NoInputs lets clicks over the box reach what lies beneath it, and NoFocusOnAppearing keeps a
    // new fault from taking the keyboard focus.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("Content faults", nullptr, flags)) {
        ImGui::Text("%zu content fault(s): the game goes on with the build it had", faults.size());
        for (size_t i = 0; i < faults.size() && i < kFaultsShown; ++i) {
            const ContentIssue& fault = faults[i];
            ImGui::Separator();
            // The temporary string lives until the whole call ends, so its c_str() stays valid; a
            // line of 0 or less leaves the number out.
            ImGui::Text("%s%s", fault.file.c_str(), fault.line > 0 ? (":" + std::to_string(fault.line)).c_str() : "");
            if (!fault.pointer.empty()) ImGui::Text("at %s", fault.pointer.c_str());
            ImGui::PushTextWrapPos(io.DisplaySize.x - 24);
            ImGui::TextUnformatted(fault.message.c_str());
            ImGui::PopTextWrapPos();
        }
        if (faults.size() > kFaultsShown) ImGui::Text("... and %zu more", faults.size() - kFaultsShown);
    }
    // ImGui wants End whatever Begin returned, and the pushed colour must be popped or later
    // windows would be red too.
    ImGui::End();
    ImGui::PopStyleColor();
}

void drawPausedMark() {
    const ImGuiIO& io = ImGui::GetIO();
    const char* text = "paused (P: play, N: one frame)";
    const ImVec2 size = ImGui::CalcTextSize(text);
    // The foreground list draws over all ImGui windows and needs no window of its own.
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const ImVec2 at(io.DisplaySize.x * 0.5f - size.x * 0.5f, 8);
    list.AddRectFilled(ImVec2(at.x - 6, at.y - 3), ImVec2(at.x + size.x + 6, at.y + size.y + 3), IM_COL32(0, 0, 0, 160), 4);
    list.AddText(at, IM_COL32(255, 220, 80, 255), text);
}

} // namespace

void drawPlayControls(PlayControls& controls, HotReload& reload) {
    if (ImGui::Button(controls.paused() ? "Play (P)" : "Pause (P)")) controls.setPaused(!controls.paused());
    ImGui::SameLine();
    if (ImGui::Button("Step (N)")) {
        controls.setPaused(true);
        controls.step();
    }
    ImGui::SameLine();
    if (ImGui::Button("Restart (R)")) controls.restart();
    float speed = controls.speed();
    // The slider edits a copy, because Ctrl+click lets the user type values beyond its ends and
    // setSpeed clamps them. On the logarithmic scale about half the travel covers 0.1 to 0.63.
    if (ImGui::SliderFloat("speed", &speed, PlayControls::kMinSpeed, PlayControls::kMaxSpeed, "%.2fx",
                           ImGuiSliderFlags_Logarithmic))
        controls.setSpeed(speed);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Frames per real second; each frame keeps its game time");
    ImGui::Checkbox("reloads reset the variables", &reload.resetVariables);
    ImGui::SameLine();
    ImGui::TextDisabled("(%d reload(s))", reload.reloads());
}

void showInspector(Window& window, Inspector& inspector, bool shown) {
    inspector.setShown(shown);
    // A width of 0 gives the panel's space back, so visibility and width have to change together.
    window.setSidePanel(shown ? Inspector::kPanelWidth : 0);
}

WindowTools workbenchTools(Window& window, Inspector& inspector, PlayControls& controls, HotReload& reload) {
    WindowTools tools;
    tools.keyPressed = [&window, &inspector, &controls](std::string_view key) {
        // F2 is handled here and reported as used; other keys go to the play controls, whose
        // answer tells whether they took them.
        if (key == "F2") {
            showInspector(window, inspector, !inspector.shown());
            return true;
        }
        return controls.keyPressed(key);
    };
    tools.pointerPressed = [&inspector](Vector2 screen) { return inspector.pick(screen); };
    tools.draw = [&inspector, &controls, &reload] {
        inspector.draw();
        drawFaults(reload);
        if (controls.paused()) drawPausedMark();
    };
    tools.capturing = [&inspector] { return inspector.shown(); };
    return tools;
}

} // namespace seaside
