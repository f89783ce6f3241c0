/*
 * Keeps the car's seats in step with the girls it collects. Contacts lead to collectGirl, which
 * seats a girl while there is room and otherwise sends her to the crowd; obstacle volumes lead to
 * throwOutGirls, which empties seats from the back. A seated girl is hidden, and showSeat displays
 * the car's model for her seat instead. collectedGirls and activate_index rise and fall together,
 * so a girl's place in the list is also her seat number. Smash cars call in separately to shove
 * the car.
 */
#include "game/player/PlayerController.h"

#include "game/crowd/GirlsContainer.h"
#include "game/layers.h"
#include "game/passengers/BeachGirlController.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/physics/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/haptics.h"

#include <algorithm>

namespace seaside::game {
namespace {

constexpr float kSeatPopSeconds = 0.2f;
// From the default 40 the shoves run 40, 38.75, 37.5 and so on, reaching 0 after 32 smashes.
constexpr float kSmashSpeedLoss = 1.25f;

// Gives null past the end, so effect or model lists shorter than the seat count are tolerated.
SceneObject* at(const std::vector<Ref<SceneObject>>& objects, size_t index) {
    return index < objects.size() ? objects[index].get() : nullptr;
}

// The girl is the collider's object, or else the object of the body it moves with.
SceneObject* girlOf(const Contact& contact) {
    if (!contact.collider) return nullptr;
    // The collider's own object is tried first; the body's object covers a collider that sits on a
    // child of the girl.
    SceneObject* candidates[] = {&contact.collider->object(),
                                 contact.body ? &contact.body->object() : nullptr};
    for (SceneObject* candidate : candidates)
        if (candidate && candidate->layer() == kBeachGirlLayer &&
            candidate->getComponent<BeachGirlController>())
            return candidate;
    return nullptr;
}

} // namespace

void PlayerController::onActivate() {
    rigidbody = object().getComponent<RigidBody>();
    for (size_t seat = 0; seat < spawnVFX.size(); ++seat) {
        if (SceneObject* effect = at(spawnVFX, seat)) effect->setActive(false);
        if (SceneObject* model = at(spawnGirls, seat)) {
            model->setActive(false);
            // Scale 0 is the starting point of the pop-up in showSeat.
            model->transform().setLocalScale(Vector3::zero());
        }
    }
}

// girlOf returns an object only when the collider is set and the component exists, so both are
// dereferenced here without a check.
void PlayerController::onContactBegin(const Contact& contact) {
    if (SceneObject* girl = girlOf(contact))
        collectGirl(*girl->getComponent<BeachGirlController>(), *contact.collider);
}

void PlayerController::onVolumeEnter(const VolumeEvent& event) {
    if (event.collider && isObstacleLayer(event.collider->object().layer())) throwOutGirls();
}

void PlayerController::OnTriggerHitSmeshCar() {
    if (VehicleController* vehicle = vehicleController.get()) vehicle->setEngineTorque(2);
    // Replaces the car's velocity rather than adding to it, and points along the world's forward
    // axis whichever way the car faces.
    if (RigidBody* body = rigidbody.get()) body->setVelocity(Vector3::forward() * velocityMultiplier);
    // Each smash pushes less, down to nothing.
    velocityMultiplier = std::max(0.0f, velocityMultiplier - kSmashSpeedLoss);
}

void PlayerController::collectGirl(BeachGirlController& girl, Collider& touching) {
    engine().haptics().play(HapticKind::Light);
    SceneObject& girlObject = girl.object();

    if (collectedGirls.size() < static_cast<size_t>(kSeatCount)) {
        // Keeps this collider from touching the car again while she rides in it.
        touching.setEnabled(false);
        // Parenting comes before the sitting pose, whose position and angles are local to the car.
        girlObject.transform().setParent(&transform());
        girlObject.transform().setLocalRotation(Quaternion::identity());
        collectedGirls.emplace_back(&girlObject);

        // Copied before the index advances, so the pose, the effect and the model get the same
        // seat.
        const int32_t seat = activate_index;
        if (girlObject.transform().childCount() > 0)
            girl.Trigger_SittingAnimation(seat, girlObject, girlObject.transform().child(0)->object());
        showSeat(seat, girl);
        // Runs 0, 1, 2, 3; at 3 the seats are full and the size test above sends further girls to
        // the crowd.
        if (activate_index <= 2) ++activate_index;
    } else if (!girl.enableFollowingPlayer) {
        girlObject.transform().setLocalScale(Vector3::zero());
        if (GirlsContainer* crowd = GirlsContainer::Instance()) crowd->AddAsFollowGirl(girlObject);
        // Raises enableFollowingPlayer, so touching the same girl again gives a haptic tick and
        // nothing more.
        girl.Trigger_Run();
    }
}

// The car shows its own seated model in the girl's dress; her counter pops up once it has grown.
void PlayerController::showSeat(int32_t seat, BeachGirlController& girl) {
    if (SceneObject* effect = at(spawnVFX, seat)) effect->setActive(true);
    SceneObject* model = at(spawnGirls, seat);
    if (!model) return;
    if (Renderer* dress = girl.renderer.get())
        if (MeshRenderer* seated = model->getComponent<MeshRenderer>()) seated->copyMaterialFrom(*dress);
    model->setActive(true);
    model->transform().setLocalScale(Vector3::zero());
    TweenSettings grow{.ease = AnimEaseType::easeOutBack, .owner = this};
    // Held as a handle, since the girl may be destroyed during the 0.2 s the model takes to grow.
    grow.onComplete = [passenger = Ref<BeachGirlController>(&girl)] {
        if (BeachGirlController* seated = passenger.get()) seated->EnableCounterText();
    };
    engine().tweens().to(TweenProperty::LocalScale, *model, Vector3::one(), kSeatPopSeconds, std::move(grow));
}

void PlayerController::emptySeat(int32_t seat) {
    if (SceneObject* effect = at(spawnVFX, seat)) effect->setActive(false);
    if (SceneObject* model = at(spawnGirls, seat)) {
        // A model still popping up would grow back and pop the counter of a girl no longer seated.
        engine().tweens().cancelAll(*model);
        model->setActive(false);
        model->transform().setLocalScale(Vector3::zero());
    }
}

// Girls leave from the last seat backwards; one deactivated by other means stays seated.
void PlayerController::throwOutGirls() {
    engine().haptics().play(HapticKind::Medium);
    if (collectedGirls.empty()) return;

    const int32_t count = static_cast<int32_t>(collectedGirls.size());
    // The upper bound is exclusive, so two seated girls give 1 or 2 throws. Throws do not exceed
    // the list size, so back() below is not reached on an empty list.
    const int32_t throws = engine().random().range(1, count + 1);
    for (int32_t i = 0; i < throws; ++i) {
        // Read before the pop, because this index names the seat to clear.
        const auto last = static_cast<int32_t>(collectedGirls.size()) - 1;
        SceneObject* girl = collectedGirls.back().get();
        if (!girl || !girl->activeInHierarchy()) continue;

        // Detached before the ragdoll starts, so the car does not drag her along.
        girl->transform().setParent(nullptr);
        if (BeachGirlController* passenger = girl->getComponent<BeachGirlController>())
            passenger->EnableRegdoll();
        collectedGirls.pop_back();
        emptySeat(last);
        // Steps back with the pop, so the next girl takes the seat just freed.
        activate_index = std::max(0, activate_index - 1);
    }
}

void PlayerController::reflect(TypeBuilder<PlayerController>& type) {
    type.name("PlayerController");
    type.field("vehicleController", &PlayerController::vehicleController)
        .hint("HINT: The car's vehicle controller!");
    type.field("spawnVFX", &PlayerController::spawnVFX).hint("HINT: One seat effect per seat!");
    type.field("spawnGirls", &PlayerController::spawnGirls).hint("HINT: One seated-girl model per seat!");
    type.field("rigidbody", &PlayerController::rigidbody)
        .hint("HINT: The car's rigid body, found on activation!")
        .runtimeOnly();
    type.field("activate_index", &PlayerController::activate_index)
        .hint("HINT: Seat the next girl takes!")
        .runtimeOnly();
    type.field("collectedGirls", &PlayerController::collectedGirls)
        .hint("HINT: Seated girls in seating order!")
        .runtimeOnly();
    // Doubles as the starting speed and the running value, as each smash lowers it.
    type.field("velocityMultiplier", &PlayerController::velocityMultiplier)
        .hint("HINT: Speed given to the car on the next smash!");
    type.entry("OnTriggerHitSmeshCar", &PlayerController::OnTriggerHitSmeshCar);
}

} // namespace seaside::game
