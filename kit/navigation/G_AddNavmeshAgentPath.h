// Draws a navigation agent's current path as a line through its corners; hides the line while
// the agent has no path.
#pragma once

#include "platform/core/component.h"

namespace seaside {
class LineRenderer;
class NavMeshAgent;
} // namespace seaside

namespace seaside::kit {

class G_AddNavmeshAgentPath : public Component {
public:
    Ref<NavMeshAgent> targetAgent;
    Ref<LineRenderer> lineRenderer;

    void onFrame() override;

    static void reflect(TypeBuilder<G_AddNavmeshAgentPath>& type);
};

} // namespace seaside::kit
