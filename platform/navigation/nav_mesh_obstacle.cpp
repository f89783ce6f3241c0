/*
 * Enters the obstacle in the navigation service while it is active, and describes its fields.
 * Nothing is carved here: the service keeps a pointer to the obstacle, so deactivation has to take
 * it out before the object goes away.
 */
#include "platform/navigation/nav_mesh_obstacle.h"

#include "platform/core/engine.h"
#include "platform/navigation/navigation.h"

namespace seaside {

void NavMeshObstacle::onActivate() { engine().navigation().addObstacle(*this); }
void NavMeshObstacle::onDeactivate() { engine().navigation().removeObstacle(*this); }

void NavMeshObstacle::reflect(TypeBuilder<NavMeshObstacle>& type) {
    type.name("Seaside.Navigation.NavMeshObstacle");
    type.field("center", &NavMeshObstacle::center).hint("Centre of the carved box in the object's space");
    type.field("size", &NavMeshObstacle::size).hint("Size of the carved box in the object's space");
    type.field("moveThreshold", &NavMeshObstacle::moveThreshold)
        .hint("Metres its outline moves before the hole follows");
}

} // namespace seaside
