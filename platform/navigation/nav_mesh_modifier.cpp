/*
 * Registers the modifier's two fields for reflection; it acts on nothing itself, so the code that
 * gathers geometry has to read the area and the ignore flag from it.
 */
#include "platform/navigation/nav_mesh_modifier.h"

#include "platform/core/engine.h"

namespace seaside {

void NavMeshModifier::reflect(TypeBuilder<NavMeshModifier>& type) {
    type.name("Seaside.Navigation.NavMeshModifier");
    type.field("area", &NavMeshModifier::area)
        .range(0, 31)
        .hint("Navigation area of this object's geometry and its children's (0 walkable, 1 not walkable)");
    type.field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild).hint("Leave this geometry out of the mesh");
}

} // namespace seaside
