/*
 * Turns a resting log into a loose body when the car enters its trigger. The hit gives the log a
 * mass, a fixed velocity and a random spin, then swaps the trigger collider for the solid one.
 */
#include "game/obstacles/FullLog.h"

#include "game/layers.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world.h"

namespace seaside::game {

void FullLog::onActivate() {
    // Off until the hit, so the car reaches the trigger without bumping into a solid log.
    if (Collider* collider = bodyCollider.get()) collider->setEnabled(false);
}

void FullLog::onVolumeEnter(const VolumeEvent& event) {
    if (!event.collider || event.collider->object().layer() != kPlayerCarLayer) return;

    if (SceneObject* log = logBody.get()) {
        RigidBody* body = log->getComponent<RigidBody>();
        if (!body) body = &log->addComponent<RigidBody>();
        body->setMass(mass);
        // Set directly and not through a force, so the log leaves at hitVelocity whatever its
        // mass.
        body->setVelocity(hitVelocity);
        Random& random = engine().random();
        // One draw for each axis, negative or positive, so the log can spin either way and differs
        // from hit to hit.
        const int32_t a = random.range(-1000, 1000);
        const int32_t b = random.range(-1000, 1000);
        const int32_t c = random.range(-1000, 1000);
        body->AddTorque(Vector3{static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)},
                        ForceMode::Force);
    }

    // The trigger is spent; the log now collides as a solid body.
    for (Collider* collider : object().getComponents<Collider>())
        if (collider->isTrigger()) {
            // Stops at the first trigger collider; solid colliders on this object are passed over.
            collider->setEnabled(false);
            break;
        }
    if (Collider* collider = bodyCollider.get()) collider->setEnabled(true);
}

void FullLog::reflect(TypeBuilder<FullLog>& type) {
    type.name("FullLog");
    type.field("logBody", &FullLog::logBody).hint("HINT: The log!");
    type.field("bodyCollider", &FullLog::bodyCollider).hint("HINT: Collider of the log!");
    type.field("hitVelocity", &FullLog::hitVelocity).hint("HINT: Velocity given when hit!");
    type.field("mass", &FullLog::mass).hint("HINT: Mass of the log!");
}

} // namespace seaside::game
