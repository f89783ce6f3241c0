// NavMeshModifier: marks the geometry of its object and everything under it with a navigation
// area (1: not walkable), or leaves it out of the mesh.
#pragma once

#include "platform/core/component.h"

#include <cstdint>

namespace seaside {

class NavMeshModifier final : public Component {
public:
    int32_t area = 0;
    bool ignoreFromBuild = false;

    static void reflect(TypeBuilder<NavMeshModifier>& type);
};

} // namespace seaside
