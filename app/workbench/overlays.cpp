/*
 * Draws three overlays on the inspector's view: the navigation mesh, the agents' paths and the
 * field-of-view meshes. Each is registered under a name with a callback that looks up the engine's
 * current objects whenever it is called, so nothing is cached between draws. World points are
 * raised a little and projected to view points, and a filled shape is left out if one of its
 * corners cannot be projected.
 */
#include "app/workbench/overlays.h"

#include "kit/getset/G_AddSetFieldOfView.h"
#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/window/inspector.h"

#include <imgui.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace seaside {
namespace {

// Just above the surface, so the marks are not lost in the floor they lie on.
constexpr Vector3 kLift{0, 0.03f, 0};
constexpr Color kPathColor{1, 1, 1, 0.9f};
constexpr Color kViewEdgeColor{1.0f, 0.35f, 0.75f, 1};
constexpr ImU32 kViewFill = IM_COL32(255, 90, 190, 70);

// A colour per area, so marked areas stand out from the walkable floor (area 0).
ImU32 areaColor(int area, int alpha) {
    // Alpha is 0 in the table because the caller's alpha is OR-ed in; other bits there would mix
    // with it.
    static constexpr ImU32 kColors[] = {IM_COL32(40, 160, 255, 0), IM_COL32(255, 60, 60, 0), IM_COL32(60, 220, 90, 0),
                                        IM_COL32(240, 200, 40, 0), IM_COL32(200, 80, 230, 0), IM_COL32(255, 140, 40, 0)};
    constexpr int count = static_cast<int>(sizeof kColors / sizeof kColors[0]);
    // The second remainder keeps negative areas in range: with six colours, area -1 gives -1 + 6 =
    // 5, and area 7 gives 1.
    return kColors[((area % count) + count) % count] | (static_cast<ImU32>(alpha) << IM_COL32_A_SHIFT);
}

// The polygon's corners in view points; none when a corner is behind the camera.
bool toView(const InspectorView& view, std::span<const Vector3> corners, std::vector<ImVec2>& points) {
    points.clear();
    for (const Vector3& corner : corners) {
        const std::optional<ImVec2> p = view.toView(corner + kLift);
        // Leaves points partly filled, so callers must go by the result and not by the list.
        if (!p) return false;
        points.push_back(*p);
    }
    return points.size() >= 3;
}

void drawNavigationMesh(const InspectorView& view, const Navigation& navigation) {
    if (!navigation.hasMesh()) return;
    // Kept outside the callback so its storage is reused from polygon to polygon.
    std::vector<ImVec2> points;
    navigation.forEachPolygon([&](std::span<const Vector3> corners, int area) {
        if (!toView(view, corners, points)) return;
        const int count = static_cast<int>(points.size());
        view.drawList().AddConvexPolyFilled(points.data(), count, areaColor(area, 70));
        // The same colour at a higher alpha, so borders between neighbours of one area stay
        // visible.
        view.drawList().AddPolyline(points.data(), count, areaColor(area, 200), ImDrawFlags_Closed, 1.0f);
    });
}

void drawAgentPaths(const InspectorView& view, Engine& engine) {
    for (const NavMeshAgent* agent : engine.findAll<NavMeshAgent>()) {
        if (!agent->isActiveAndEnabled()) continue;
        const std::vector<Vector3> corners = agent->pathCorners();
        for (size_t i = 0; i < corners.size(); ++i) {
            // The first corner has no line leading to it: three corners give two lines and three
            // dots, a single corner just a dot.
            if (i > 0) view.line(corners[i - 1] + kLift, corners[i] + kLift, kPathColor, 2.0f);
            if (const std::optional<ImVec2> p = view.toView(corners[i] + kLift))
                view.drawList().AddCircleFilled(*p, 3.0f, IM_COL32(255, 255, 255, 230));
        }
    }
}

// The view mesh filled, and outlined along its edges that belong to one triangle only (the
// border of the cone, not the fan's inner spokes).
void drawViewMesh(const InspectorView& view, const Transform& transform, const Mesh& mesh) {
    const std::vector<Vector3>& vertices = mesh.vertices();
    const std::vector<int32_t>& triangles = mesh.triangles();
    std::vector<Vector3> world(vertices.size());
    std::transform(vertices.begin(), vertices.end(), world.begin(),
                   [&](const Vector3& v) { return transform.transformPoint(v) + kLift; });
    std::map<std::pair<int32_t, int32_t>, int> edges;
    std::vector<ImVec2> points;
    // Indices left over after the last full triple are ignored: seven indices make two triangles.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int32_t corner[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
        // A triangle with an index outside the vertices is dropped whole, before world is read,
        // and its edges are not counted.
        if (std::any_of(corner, corner + 3,
                        [&](int32_t k) { return k < 0 || static_cast<size_t>(k) >= world.size(); }))
            continue;
        const Vector3 triangle[3] = {world[corner[0]], world[corner[1]], world[corner[2]]};
        if (toView(view, triangle, points)) view.drawList().AddConvexPolyFilled(points.data(), 3, kViewFill);
        // Edges are counted even when the fill was skipped, or a neighbour's inner edge would pass
        // for border. minmax gives both directions one key: triangles 0,1,2 and 0,2,3 share (0,2),
        // counted twice, and leave four border edges.
        for (int k = 0; k < 3; ++k)
            ++edges[std::minmax(corner[k], corner[(k + 1) % 3])];
    }
    // Waits until all triangles are counted, since a later one may still share an edge.
    for (const auto& [edge, count] : edges)
        if (count == 1) view.line(world[edge.first], world[edge.second], kViewEdgeColor);
}

void drawFieldsOfView(const InspectorView& view, Engine& engine) {
    for (const kit::G_AddSetFieldOfView* sight : engine.findAll<kit::G_AddSetFieldOfView>()) {
        if (!sight->isActiveAndEnabled()) continue;
        // The vertices are placed by the mesh filter's transform, not by that of the sight
        // component.
        if (const Mesh* mesh = sight->viewMesh()) drawViewMesh(view, sight->viewMeshFilter->transform(), *mesh);
    }
}

} // namespace

// The callbacks hold the engine by reference, so it must outlive their use by the inspector.
void addSubsystemOverlays(Inspector& inspector, Engine& engine) {
    inspector.addOverlay("navigation mesh",
                         [&engine](const InspectorView& view) { drawNavigationMesh(view, engine.navigation()); });
    inspector.addOverlay("agent paths", [&engine](const InspectorView& view) { drawAgentPaths(view, engine); });
    inspector.addOverlay("field-of-view meshes",
                         [&engine](const InspectorView& view) { drawFieldsOfView(view, engine); });
}

} // namespace seaside
