/*
 * Turns an intact parked car into a wreck the first time the player's car enters its volume.
 * onActivate hides the wreck and the effect and looks up the player; onVolumeEnter then runs the
 * crash, with isDestroyed as a one-way latch. The crash notifies the player, swaps the two bodies,
 * detaches the effect and passes randomly picked tires to throwTire.
 */
#include "game/obstacles/SmeshCar.h"

#include "game/layers.h"
#include "game/player/PlayerController.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world.h"

namespace seaside::game {

namespace {

constexpr float kTireMass = 200.0f;
// A draw of 2.0 on one axis gives an impulse of 6000, which over a mass of 200 is 30 units per
// second along that axis.
constexpr float kTireImpulse = 3000.0f;

void setShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* target = object.get()) target->setActive(shown);
}

} // namespace

void SmeshCar::onActivate() {
    setShown(carBodySmeshed, false);
    setShown(smeshParticle, false);
    playerController = engine().findFirst<PlayerController>();
}

void SmeshCar::onVolumeEnter(const VolumeEvent& event) {
    if (isDestroyed || !event.collider || event.collider->object().layer() != kPlayerCarLayer) return;
    // Set before the crash does its work, so another collider of the same car, or a later pass, is
    // turned away above.
    isDestroyed = true;

    if (PlayerController* player = playerController.get()) player->OnTriggerHitSmeshCar();

    setShown(carBodyNormal, false);
    setShown(carBodySmeshed, true);
    if (SceneObject* particle = smeshParticle.get()) {
        particle->setActive(true);
        // Left behind where the crash happened.
        particle->transform().setParent(nullptr);
    }

    if (carTires.empty()) return;
    // One or two, plus one: 2 or 3 tires fly, and the same tire may be picked twice.
    const int32_t throws = engine().random().range(1, 3) + 1;
    for (int32_t i = 0; i < throws; ++i) {
        const int32_t pick = engine().random().range(0, static_cast<int32_t>(carTires.size()));
        if (SceneObject* tire = carTires[static_cast<size_t>(pick)].get()) throwTire(*tire);
    }
}

void SmeshCar::throwTire(SceneObject& tire) {
    tire.transform().setParent(nullptr);
    // A tire picked a second time already has its body, which is reused and takes a further
    // impulse.
    RigidBody* body = tire.getComponent<RigidBody>();
    if (!body) body = &tire.addComponent<RigidBody>();
    body->setUseGravity(true);
    // The mass must be in place before the impulse, since the speed gained is impulse divided by
    // mass.
    body->setMass(kTireMass);
    Random& random = engine().random();
    const float a = random.range(-2.0f, 2.0f);
    const float b = random.range(-2.0f, 2.0f);
    const float c = random.range(-2.0f, 2.0f);
    body->AddForce(Vector3{a, b, c} * kTireImpulse, ForceMode::Impulse);
}

void SmeshCar::reflect(TypeBuilder<SmeshCar>& type) {
    type.name("SmeshCar");
    type.field("carBodyNormal", &SmeshCar::carBodyNormal).hint("HINT: Intact car body!");
    type.field("carBodySmeshed", &SmeshCar::carBodySmeshed).hint("HINT: Wrecked car body!");
    type.field("smeshParticle", &SmeshCar::smeshParticle).hint("HINT: Burst effect!");
    type.field("carTires", &SmeshCar::carTires).hint("HINT: Wheels that can fly off!");
}

} // namespace seaside::game
