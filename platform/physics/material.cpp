/*
 * Registers the surface settings for reflection with their ranges: both frictions 0 to 100,
 * bounciness 0 to 1. The fields are public, so code that assigns them directly passes no range
 * check here.
 */
#include "platform/physics/material.h"

#include "platform/core/engine.h"

namespace seaside {

void PhysicsMaterial::reflect(TypeBuilder<PhysicsMaterial>& type) {
    type.name("Seaside.Physics.PhysicsMaterial");
    type.field("dynamicFriction", &PhysicsMaterial::dynamicFriction)
        .range(0, 100)
        .hint("Friction while the surfaces slide");
    type.field("staticFriction", &PhysicsMaterial::staticFriction)
        .range(0, 100)
        .hint("Friction while the surfaces stick");
    type.field("bounciness", &PhysicsMaterial::bounciness).range(0, 1).hint("0: no bounce, 1: full bounce");
}

} // namespace seaside
