/*
 * Stores a box's edge lengths, reports each change through the base class's shapeChanged, and
 * registers the size after the settings common to colliders.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/engine.h"

namespace seaside {

void BoxCollider::setSize(const Vector3& size) {
    size_ = size;
    shapeChanged();
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& type) {
    type.name("Seaside.Physics.BoxCollider");
    reflectCommon(type);
    type.field("size", &BoxCollider::size_).hint("Edge lengths along the local axes");
}

} // namespace seaside
