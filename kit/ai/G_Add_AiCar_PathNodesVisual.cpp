/*
 * Each draw refills nodes from the objects below this one, then walks them in that order. Every
 * waypoint gets a line from its predecessor and a flat ring of short segments around it. While
 * drawing is switched off, nodes keeps the result of the last draw.
 */
#include "kit/ai/G_Add_AiCar_PathNodesVisual.h"

#include "kit/ai/path_nodes.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

#include <cmath>
#include <numbers>

namespace seaside::kit {
namespace {
constexpr int kRingSegments = 12;
} // namespace

// The waypoints are gathered anew each frame, so moving, adding or hiding one shows at once.
void G_Add_AiCar_PathNodesVisual::onDraw() {
    if (!isDrawGizmos) return;
    nodes = pathNodesBelow(object());
    UiSystem& ui = engine().ui();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Vector3 at = nodes[i]->transform().position();
        if (i > 0) ui.debugLine(nodes[i - 1]->transform().position(), at, lineColor);
        for (int s = 0; s < kRingSegments; ++s) {
            // Start and end angle of one segment, in radians. With 12 segments each covers 30
            // degrees: s = 3 runs from 90 to 120, and s = 11 ends at 360, which closes the ring.
            const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / kRingSegments;
            const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(s + 1) / kRingSegments;
            ui.debugLine(at + Vector3{std::cos(a0), 0, std::sin(a0)} * nodeRadius,
                         at + Vector3{std::cos(a1), 0, std::sin(a1)} * nodeRadius, lineColor);
        }
    }
    // With two waypoints the closing line would only retrace the one already drawn, so it takes at
    // least three.
    if (isClosePath && nodes.size() > 2)
        ui.debugLine(nodes.back()->transform().position(), nodes.front()->transform().position(), lineColor);
}

void G_Add_AiCar_PathNodesVisual::reflect(TypeBuilder<G_Add_AiCar_PathNodesVisual>& type) {
    using T = G_Add_AiCar_PathNodesVisual;
    type.name("Tarvell.AI.Car.G_Add_AiCar_PathNodesVisual")
        .menu("_Tarvell/AI/Car/G_Add_AiCar_PathNodesVisual");
    type.field("lineColor", &T::lineColor).hint("HINT: Colour of the path line!");
    type.field("nodeRadius", &T::nodeRadius).hint("HINT: Radius of the ring at each waypoint!");
    type.field("isClosePath", &T::isClosePath).hint("HINT: Joins the last waypoint to the first!");
    type.field("isDrawGizmos", &T::isDrawGizmos).hint("HINT: Draws the path while running!");
    type.field("nodes", &T::nodes).runtimeOnly().hint("HINT: Waypoints, gathered while drawing!");
}

} // namespace seaside::kit
