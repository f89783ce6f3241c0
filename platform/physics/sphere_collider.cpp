/*
 * Changes the sphere's radius, calling shapeChanged() only once the new value is stored, and
 * registers the radius as a reflected field.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/core/engine.h"

namespace seaside {

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& type) {
    type.name("Seaside.Physics.SphereCollider");
    reflectCommon(type);
    type.field("radius", &SphereCollider::radius_).range(0, 1e6f).hint("Radius in local units");
}

} // namespace seaside
