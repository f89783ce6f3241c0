// A capsule-shaped collider: a cylinder with half-sphere ends, `height` long in total (ends
// included) along the local axis `direction`, around `center`.
#pragma once

#include "platform/physics/collider.h"

#include <cstdint>

namespace seaside {

class CapsuleCollider final : public Collider {
public:
    enum class Direction : int32_t { X, Y, Z };

    float radius() const { return radius_; }
    void setRadius(float radius);
    // A height below twice the radius gives a sphere.
    float height() const { return height_; }
    void setHeight(float height);
    Direction direction() const { return direction_; }
    void setDirection(Direction direction);

    static void reflect(TypeBuilder<CapsuleCollider>& type);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Direction direction_ = Direction::Y;
};

} // namespace seaside
