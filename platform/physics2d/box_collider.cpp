/*
 * Builds one four-corner convex part from offset and size, and offers the same four numbers as the
 * key that shows when the part has to be rebuilt.
 */
#include "platform/physics2d/box_collider.h"

#include "platform/core/engine.h"

namespace seaside {

void BoxCollider2D::convexParts(std::vector<Shape2D>& parts) const {
    // The negated comparisons also catch a NaN size, which `size.x <= 0` would let through.
    if (!(size.x > 0) || !(size.y > 0)) return;
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    Shape2D& box = parts.emplace_back();
    // Counter-clockwise from the lower left: size 2 by 1 at offset (3, 0) gives (2, -0.5), (4,
    // -0.5), (4, 0.5), (2, 0.5).
    box.corners = {offset + Vector2{-hx, -hy}, offset + Vector2{hx, -hy}, offset + Vector2{hx, hy},
                   offset + Vector2{-hx, hy}};
}

void BoxCollider2D::shapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {offset.x, offset.y, size.x, size.y});
}

void BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& type) {
    type.name("Seaside.Physics2D.BoxCollider2D").menu("Physics2D/BoxCollider2D");
    type.field("offset", &BoxCollider2D::offset).hint("Centre of the box in the object's plane");
    type.field("size", &BoxCollider2D::size).hint("Width and height, before the object's scale");
    type.field("isTrigger", &BoxCollider2D::isTrigger).hint("A volume: reports enter, stay and exit, pushes nothing");
}

} // namespace seaside
