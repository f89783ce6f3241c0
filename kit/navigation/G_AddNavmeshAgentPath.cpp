/*
 * Copies the corners of the agent's current path into the line renderer every frame, so nothing is
 * cached and a changed path shows on the next frame.
 */
#include "kit/navigation/G_AddNavmeshAgentPath.h"

#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/line_renderer.h"

namespace seaside::kit {

void G_AddNavmeshAgentPath::onFrame() {
    NavMeshAgent* agent = targetAgent.get();
    LineRenderer* line = lineRenderer.get();
    if (!agent || !line) return;
    if (!agent->hasPath()) {
        // The old positions stay in the renderer while it is disabled; the next path overwrites
        // them.
        line->setEnabled(false);
        return;
    }
    const std::vector<Vector3> corners = agent->pathCorners();
    // The count comes first so that every index written below exists: three corners fill 0 to 2.
    line->setPositionCount(static_cast<int>(corners.size()));
    for (size_t i = 0; i < corners.size(); ++i)
        line->setPosition(static_cast<int>(i), corners[i]);
    line->setEnabled(true);
}

void G_AddNavmeshAgentPath::reflect(TypeBuilder<G_AddNavmeshAgentPath>& type) {
    type.name("Tarvell.AI.Navmesh.G_AddNavmeshAgentPath").menu("_Tarvell/AI/G_AddNavmeshAgentPath");
    type.field("targetAgent", &G_AddNavmeshAgentPath::targetAgent).hint("HINT: Agent whose path is drawn!");
    type.field("lineRenderer", &G_AddNavmeshAgentPath::lineRenderer).hint("HINT: Line drawn through the path corners!");
}

} // namespace seaside::kit
