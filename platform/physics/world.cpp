/*
 * Forwards gravity, layer, query and step calls to the PhysicsBackend, which world.h only
 * declares, so code that includes the header does not need the backend's. The queries first reduce
 * their QueryTriggers to a yes or no with seesTriggers(), so the backend never has to know about
 * UseDefault or the world's own setting.
 */
#include "platform/physics/world.h"

#include "platform/core/log.h"
#include "platform/physics/backend/bullet_world.h"

namespace seaside {

PhysicsWorld::PhysicsWorld() : backend_(std::make_unique<PhysicsBackend>()) {}

// Defaulted here rather than in the header because unique_ptr needs the complete PhysicsBackend
// type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const {
    return backend_->gravity();
}

void PhysicsWorld::setGravity(const Vector3& gravity) {
    backend_->setGravity(gravity);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    backend_->setLayersCollide(a, b, collide);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    // The range test comes first and short-circuits, so a layer such as -1 or 32 answers false
    // without reaching the backend.
    return a >= 0 && a < 32 && b >= 0 && b < 32 && backend_->layersCollide(a, b);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, LayerMask mask,
                                                QueryTriggers triggers) const {
    // The last argument is what separates the two ray queries: false here, where one hit is
    // enough, and true in raycastAll(). An empty result has to be caught before front(), which is
    // undefined on an empty vector.
    std::vector<RaycastHit> hits =
        backend_->raycast(origin, direction, maxDistance, mask, seesTriggers(triggers), false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) const {
    return backend_->raycast(origin, direction, maxDistance, mask, seesTriggers(triggers), true);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vector3& origin, float radius,
                                                   const Vector3& direction, float maxDistance,
                                                   LayerMask mask, QueryTriggers triggers) const {
    return backend_->sphereCast(origin, radius, direction, maxDistance, mask, seesTriggers(triggers));
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) const {
    return backend_->overlapSphere(center, radius, mask, seesTriggers(triggers));
}

bool PhysicsWorld::anyBoundsInBox(const Vector3& min, const Vector3& max, LayerMask mask,
                                  QueryTriggers triggers) const {
    return backend_->anyBoundsInBox(min, max, mask, seesTriggers(triggers));
}

void PhysicsWorld::step(float seconds) {
    backend_->step(seconds);
}

} // namespace seaside
