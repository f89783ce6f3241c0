// A polygon collider of the 2D physics: `points` in order around the outline (either way round,
// convex or not, no crossing edges), moved by `offset`, turned and scaled with its object.
#pragma once

#include "platform/physics2d/collider.h"

namespace seaside {

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    // A convex outline of up to 8 corners is one part; any other is cut into triangles. An
    // outline that crosses itself or has no area logs an error and has no parts.
    void convexParts(std::vector<Shape2D>& parts) const override;
    void shapeKey(std::vector<float>& key) const override;

    static void reflect(TypeBuilder<PolygonCollider2D>& type);
};

} // namespace seaside
