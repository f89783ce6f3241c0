// NavMeshSurface: asks for a navigation mesh over the static geometry of the loaded scenes on
// its layers (colliders, renderers' meshes or both), built for one kind of agent. The first
// active surface is the one used; the mesh is built at the first frame after it activates.
#pragma once

#include "platform/core/component.h"

#include <cstdint>

namespace seaside {

class NavMeshSurface final : public Component {
public:
    // Objects on these layers give geometry.
    LayerMask layers{0xFFFFFFFFu};
    bool useColliders = true;
    bool useMeshes = false;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxSlope = 45.0f;
    float stepHeight = 0.4f;
    float cellSize = 0.1667f;
    float cellHeight = 0.2f;
    int32_t tileSize = 64;
    // The area of geometry no modifier marks.
    int32_t defaultArea = 0;

    void onActivate() override;
    void onDeactivate() override;

    static void reflect(TypeBuilder<NavMeshSurface>& type);
};

} // namespace seaside
