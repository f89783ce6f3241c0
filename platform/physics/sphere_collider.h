// A sphere-shaped collider of `radius` around `center`; the radius grows with the largest
// scale of the object's axes.
#pragma once

#include "platform/physics/collider.h"

namespace seaside {

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    static void reflect(TypeBuilder<SphereCollider>& type);

private:
    float radius_ = 0.5f;
};

} // namespace seaside
