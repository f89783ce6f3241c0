// A circle collider of the 2D physics, centred on `offset`; its radius grows with the larger of
// its object's x and y scale.
#pragma once

#include "platform/physics2d/collider.h"

namespace seaside {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    void convexParts(std::vector<Shape2D>& parts) const override;
    void shapeKey(std::vector<float>& key) const override;

    static void reflect(TypeBuilder<CircleCollider2D>& type);
};

} // namespace seaside
