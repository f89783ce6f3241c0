/*
 * Shows a small switch window and draws two layers into ImGui's background list: filled, outlined
 * mesh polygons and agent paths with a dot at each corner. Both layers pass their world points
 * through one projection helper, which gives nothing for a point behind the camera, and each
 * decides for itself what to drop then. The checkboxes write the switches before the layers read
 * them, so a click takes effect in the same frame.
 */
#include "app/navigation_overlay.h"

#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/render/camera.h"

#include <imgui.h>

#include <optional>
#include <vector>

namespace seaside {
namespace {

// A colour per area, so marked areas stand out from the walkable floor.
ImU32 areaColor(int area, int alpha) {
    // Alpha stays 0 in the table because the caller's alpha is ORed in below.
    static constexpr ImU32 kColors[] = {IM_COL32(40, 160, 255, 0), IM_COL32(255, 60, 60, 0), IM_COL32(60, 220, 90, 0),
                                        IM_COL32(240, 200, 40, 0), IM_COL32(200, 80, 230, 0), IM_COL32(255, 140, 40, 0)};
    constexpr int count = static_cast<int>(sizeof kColors / sizeof kColors[0]);
    // Areas past the table wrap round, so area 7 takes entry 1. The area must not be negative, and
    // alpha must fit in 0..255.
    return kColors[area % count] | (static_cast<ImU32>(alpha) << IM_COL32_A_SHIFT);
}

// Screen pixels (origin bottom-left) to ImGui points (origin top-left); none behind the camera.
std::optional<ImVec2> onScreen(const Camera& camera, const Vector3& world) {
    const Vector3 p = camera.worldToScreenPoint(world + Vector3{0, 0.03f, 0});
    // Written as a negated comparison so that a NaN depth is refused too.
    if (!(p.z > 0)) return std::nullopt;
    const ImGuiIO& io = ImGui::GetIO();
    // A scale of 0 counts as 1, which avoids a division by zero. At scale 2 and a display 800
    // points high, pixel (400, 600) becomes point (200, 500).
    const float sx = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1.0f;
    const float sy = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1.0f;
    return ImVec2(p.x / sx, io.DisplaySize.y - p.y / sy);
}

} // namespace

void NavigationOverlay::draw(Engine& engine) {
    Navigation& navigation = engine.navigation();
    if (!navigation.hasMesh()) return;
    // The pivot (0, 1) pins the window's bottom-left corner, so the window grows upward and to the
    // right.
    ImGui::SetNextWindowPos(ImVec2(8, ImGui::GetIO().DisplaySize.y - 8), ImGuiCond_Always, ImVec2(0, 1));
    ImGui::SetNextWindowBgAlpha(0.6f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("Navigation overlay", nullptr, flags)) {
        ImGui::Text("navigation: %d tile(s)%s", navigation.tileCount(),
                    navigation.meshFromBakedFile() ? ", baked" : "");
        ImGui::Checkbox("mesh", &showMesh);
        ImGui::SameLine();
        ImGui::Checkbox("paths", &showPaths);
    }
    // ImGui wants End() after Begin() whatever Begin() returned, hence its place outside the
    // block.
    ImGui::End();

    const Camera* camera = Camera::main(engine);
    if (!camera) return;
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    if (showMesh) {
        std::vector<ImVec2> points;
        navigation.forEachPolygon([&](std::span<const Vector3> corners, int area) {
            points.clear();
            for (const Vector3& corner : corners) {
                const std::optional<ImVec2> p = onScreen(*camera, corner);
                // Leaves only the lambda: a polygon with one corner behind the camera is dropped
                // whole, and the next one is still visited.
                if (!p) return;
                points.push_back(*p);
            }
            draw.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), areaColor(area, 70));
            draw.AddPolyline(points.data(), static_cast<int>(points.size()), areaColor(area, 200), ImDrawFlags_Closed,
                             1.0f);
        });
    }
    if (showPaths) {
        for (const NavMeshAgent* agent : engine.findAll<NavMeshAgent>()) {
            const std::vector<Vector3> corners = agent->pathCorners();
            std::optional<ImVec2> previous;
            for (const Vector3& corner : corners) {
                const std::optional<ImVec2> p = onScreen(*camera, corner);
                if (p && previous) draw.AddLine(*previous, *p, IM_COL32(255, 255, 255, 230), 2.0f);
                if (p) draw.AddCircleFilled(*p, 3.0f, IM_COL32(255, 255, 255, 230));
                // A hidden corner clears this, so no line bridges the gap: visible, hidden,
                // visible gives two dots and no line.
                previous = p;
            }
        }
    }
}

} // namespace seaside
