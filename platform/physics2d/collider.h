// Base of the 2D colliders: a shape in the object's x/y plane, solid or a volume (isTrigger),
// attached to the body of its object or of the nearest ancestor, else fixed in place.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics2d/world.h"

#include <cstdint>
#include <vector>

namespace seaside {

namespace physics2d {
struct BodyRecord;
struct ColliderRecord;
} // namespace physics2d

// A convex part of a collider in the collider's own plane (before the object's scale): a circle,
// or a convex polygon of at most 8 corners.
struct Shape2D {
    bool circle = false;
    Vector2 center;
    float radius = 0;
    std::vector<Vector2> corners;
};

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other) : Component(other), offset(other.offset), isTrigger(other.isTrigger) {}

    Vector2 offset;
    // A volume: it reports enter / stay / exit and pushes nothing.
    bool isTrigger = false;

    void onActivate() override;
    void onDeactivate() override;

    RigidBody2D* attachedRigidBody() const;
    // Stable while the collider is in the world; 0 outside it. Event order follows it.
    uint64_t colliderId() const;

    // The convex parts of the shape, offset included; none when the shape has no area.
    virtual void convexParts(std::vector<Shape2D>& parts) const = 0;
    // The values the parts are built from, so the world rebuilds only when they change.
    virtual void shapeKey(std::vector<float>& key) const = 0;

private:
    friend class PhysicsBackend2D;
    physics2d::ColliderRecord* record_ = nullptr;
};

} // namespace seaside
