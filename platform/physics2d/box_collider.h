// A rectangle collider of the 2D physics: `size` wide and high, centred on `offset`, turned and
// scaled with its object.
#pragma once

#include "platform/physics2d/collider.h"

namespace seaside {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

    void convexParts(std::vector<Shape2D>& parts) const override;
    void shapeKey(std::vector<float>& key) const override;

    static void reflect(TypeBuilder<BoxCollider2D>& type);
};

} // namespace seaside
