/*
 * Describes a circle by centre and radius instead of corners, and keys it by the same three
 * numbers, so a change to any of them changes the key.
 */
#include "platform/physics2d/circle_collider.h"

#include "platform/core/engine.h"

namespace seaside {

void CircleCollider2D::convexParts(std::vector<Shape2D>& parts) const {
    // Negated so that a NaN radius is turned away together with zero and negative ones; the list
    // then stays as it was.
    if (!(radius > 0)) return;
    Shape2D& circle = parts.emplace_back();
    circle.circle = true;
    circle.center = offset;
    circle.radius = radius;
}

void CircleCollider2D::shapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {offset.x, offset.y, radius});
}

void CircleCollider2D::reflect(TypeBuilder<CircleCollider2D>& type) {
    type.name("Seaside.Physics2D.CircleCollider2D").menu("Physics2D/CircleCollider2D");
    type.field("offset", &CircleCollider2D::offset).hint("Centre of the circle in the object's plane");
    type.field("radius", &CircleCollider2D::radius).hint("Radius, before the object's scale");
    type.field("isTrigger", &CircleCollider2D::isTrigger).hint("A volume: reports enter, stay and exit, pushes nothing");
}

} // namespace seaside
