/*
 * Forwards the public 2D physics calls to a backend that this object owns, and turns the record
 * found by a point query into a hit.
 */
#include "platform/physics2d/world.h"

#include "platform/physics2d/backend/box2d_world.h"

namespace seaside {

PhysicsWorld2D::PhysicsWorld2D() : backend_(std::make_unique<PhysicsBackend2D>()) {}

// Defaulted here and not in the header, where PhysicsBackend2D is only declared: unique_ptr needs
// the complete type to delete it.
PhysicsWorld2D::~PhysicsWorld2D() = default;

Vector2 PhysicsWorld2D::gravity() const {
    return backend_->gravity();
}

void PhysicsWorld2D::setGravity(Vector2 gravity) {
    backend_->setGravity(gravity);
}

void PhysicsWorld2D::setLayerRule(std::function<bool(int, int)> layersCollide) {
    backend_->setLayerRule(std::move(layersCollide));
}

PointHit2D PhysicsWorld2D::overlapPoint(Vector2 point, LayerMask mask) {
    const physics2d::ColliderRecord* record = backend_->overlapPoint(point, mask);
    // A miss returns a hit without the query point, so test the hit before reading its point.
    return record ? PointHit2D{record->collider, point} : PointHit2D{};
}

void PhysicsWorld2D::step(float seconds) {
    backend_->step(seconds);
}

} // namespace seaside
