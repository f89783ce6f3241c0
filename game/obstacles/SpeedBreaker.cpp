/*
 * Moves an effect under the player's car when the car enters the bump's volume; the effect is
 * hidden on activation, and a later entry places it anew.
 */
#include "game/obstacles/SpeedBreaker.h"

#include "game/layers.h"
#include "platform/core/engine.h"
#include "platform/physics/world.h"
#include "platform/physics/collider.h"

namespace seaside::game {

void SpeedBreaker::onActivate() {
    if (SceneObject* particle = scaledownParticle.get()) particle->setActive(false);
}

void SpeedBreaker::onVolumeEnter(const VolumeEvent& event) {
    if (!event.collider || event.collider->object().layer() != kPlayerCarLayer) return;
    SceneObject* particle = scaledownParticle.get();
    if (!particle) return;
    // Under the car across the bump; showing it is left to the effect's own wiring.
    const Vector3 own = transform().position();
    const float carX = event.collider->object().transform().position().x;
    // Only x follows the car: with the car at x 1.5 and the bump at (0, 0.1, 40), the effect goes
    // to (1.5, 0.1, 40).
    particle->transform().setPosition({carX, own.y, own.z});
}

void SpeedBreaker::reflect(TypeBuilder<SpeedBreaker>& type) {
    type.name("SpeedBreaker");
    type.field("scaledownParticle", &SpeedBreaker::scaledownParticle).hint("HINT: Effect placed under the car!");
}

} // namespace seaside::game
