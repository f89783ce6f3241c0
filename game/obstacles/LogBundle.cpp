/*
 * Breaks a bundle into loose logs when the car or a thrown obstacle touches it. Volume and contact
 * events both lead to burst, so it works with a trigger as well as a solid collider. There the
 * supports are removed first, then each log gets a body, a push away from the other object and its
 * independence from the bundle.
 */
#include "game/obstacles/LogBundle.h"

#include "game/layers.h"
#include "platform/core/engine.h"
#include "platform/physics/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace seaside::game {

namespace {

// The car, or an obstacle thrown against the bundle.
bool setsOffBundle(int layer) { return layer == kPlayerCarLayer || layer == 15 || layer == 18; }

} // namespace

void LogBundle::onVolumeEnter(const VolumeEvent& event) {
    // Layer 14 counts as an obstacle in isObstacleLayer but does not set the bundle off.
    if (event.collider && setsOffBundle(event.collider->object().layer())) burst(event.collider->object());
}

void LogBundle::onContactBegin(const Contact& contact) {
    if (contact.collider && setsOffBundle(contact.collider->object().layer())) burst(contact.collider->object());
}

void LogBundle::burst(SceneObject& other) {
    // Switched off first, so that further hits on this collider do not burst the bundle again.
    if (Collider* own = object().getComponent<Collider>()) own->setEnabled(false);
    if (SceneObject* balance = balanceCollider_1.get()) balance->setActive(false);
    if (SceneObject* balance = balanceCollider_2.get()) balance->setActive(false);

    // The explosion starts at the position of the object that hit, so the logs fly away from it.
    const Vector3 centre = other.transform().position();
    for (const Ref<SceneObject>& entry : logCollection) {
        SceneObject* log = entry.get();
        if (!log) continue;
        RigidBody* body = log->getComponent<RigidBody>();
        if (!body) body = &log->addComponent<RigidBody>();
        // Set before the push, because an impulse changes velocity by its size divided by the
        // mass: 10 on a mass of 2 gives 5.
        body->setMass(logMass);
        body->AddExplosionForce(explotionPower, centre, explotionRadius, 0.0f, ForceMode::Impulse);
        if (Collider* collider = log->getComponent<Collider>()) collider->setMaterial(logMaterial);
        // Without a parent the log moves freely and no longer follows the bundle's transform.
        log->transform().setParent(nullptr);
    }
}

void LogBundle::reflect(TypeBuilder<LogBundle>& type) {
    type.name("LogBundle");
    type.field("logMass", &LogBundle::logMass).hint("HINT: Mass of each loose log!");
    type.field("explotionPower", &LogBundle::explotionPower).hint("HINT: Explosion impulse!");
    type.field("explotionRadius", &LogBundle::explotionRadius).hint("HINT: Explosion radius!");
    type.field("logMaterial", &LogBundle::logMaterial).hint("HINT: Physics material of each loose log!");
    type.field("balanceCollider_1", &LogBundle::balanceCollider_1).hint("HINT: Collider holding the bundle together!");
    type.field("balanceCollider_2", &LogBundle::balanceCollider_2).hint("HINT: Collider holding the bundle together!");
    type.field("logCollection", &LogBundle::logCollection).hint("HINT: Logs of the bundle!");
}

} // namespace seaside::game
