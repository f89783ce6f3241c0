/*
 * Turns contact and volume callbacks into one filtered, delayed response. Each callback passes its
 * own kind and the other object to filter, which checks the enable flag, the selected kind and the
 * layer, writes the hit's transform into the references and schedules OnTriggerCollisionEvents by
 * name. That method then invokes the response list. The layer list is built in onCreate, so later
 * changes to selectLayers do not reach filter.
 */
#include "kit/physics/G_AddCollider.h"

#include "kit/getset/trigger_moments.h"
#include "kit/physics/layer_filter.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/world.h"
#include "platform/physics/rigid_body.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kColliderListNames[] = {"Nothing",      "CollisionBegin", "CollisionStay", "CollisionEnd",
                                              "TriggerEnter", "TriggerStay",    "TriggerExit"};
// Ties the name table to the enum: a value added before TriggerExit without a name stops the
// build. Only the number is compared, so the order of the names has to be kept by hand.
static_assert(std::size(kColliderListNames) == G_AddCollider::kColliderListCount);
} // namespace

// A filter starts enabled, as a freshly placed one does in the editor.
G_AddCollider::G_AddCollider() { isEnableCollider.constantValue = true; }

void G_AddCollider::onCreate() {
    if (target) {
        // A target without a rigidbody leaves the reference as it was; only a missing target is
        // logged.
        if (RigidBody* body = target->getComponent<RigidBody>()) rigidBody = body;
    } else {
        Log::error("Target not found on: " + object().name());
    }
    // Runs with or without a target, because filter answers events of this component's own object
    // and needs only the layers.
    selectedLayers = selectedLayerList(selectLayers);
}

void G_AddCollider::onContactBegin(const Contact& contact) { filter(ColliderList::CollisionBegin, contact.object); }
void G_AddCollider::onContactStay(const Contact& contact) { filter(ColliderList::CollisionStay, contact.object); }
void G_AddCollider::onContactEnd(const Contact& contact) { filter(ColliderList::CollisionEnd, contact.object); }
void G_AddCollider::onVolumeEnter(const VolumeEvent& volume) { filter(ColliderList::TriggerEnter, volume.object); }
void G_AddCollider::onVolumeStay(const VolumeEvent& volume) { filter(ColliderList::TriggerStay, volume.object); }
void G_AddCollider::onVolumeExit(const VolumeEvent& volume) { filter(ColliderList::TriggerExit, volume.object); }

// Matches while a response is pending still overwrite the hit values, so the list sees the
// latest one. A hit reference with nothing to write into is skipped.
void G_AddCollider::filter(ColliderList kind, SceneObject* other) {
    if (!isEnableCollider.Value()) return;
    // Nothing as the selected type matches no callback, since each passes one of the other kinds.
    // The null test must come before layer() is called.
    if (colliderType != kind || !other) return;
    const int layer = other->layer();
    // With layers 0 and 8 selected, an object on layer 8 skips the first entry and matches the
    // second. An empty list lets no hit through.
    for (int32_t selected : selectedLayers) {
        if (selected != layer) continue;
        const Transform& hit = other->transform();
        if (hitPosition.usable()) hitPosition.Value(hit.position());
        if (hitRotation.usable()) hitRotation.Value(hit.eulerAngles());
        if (hitScale.usable()) hitScale.Value(hit.localScale());
        scheduleUnlessPending(*this, "OnTriggerCollisionEvents", delayTime);
    }
}

// The enable flag is not read here, so disabling the filter after a hit does not hold back a
// response already scheduled, and a direct call fires the list without a hit.
void G_AddCollider::OnTriggerCollisionEvents() { triggerEvents.invoke(); }
void G_AddCollider::OnTriggerEnableCollider() { isEnableCollider.Value(true); }
void G_AddCollider::OnTriggerDisableCollider() { isEnableCollider.Value(false); }

void G_AddCollider::reflect(TypeBuilder<G_AddCollider>& type) {
    type.name("Tarvell.Physicses.G_AddCollider").menu("_Tarvell/Physics/G_AddCollider");
    type.field("target", &G_AddCollider::target).hint("HINT: Object this filter is set up for!");
    type.field("rigidBody", &G_AddCollider::rigidBody)
        .hint("HINT: Rigidbody of the target, found on creation!")
        .runtimeOnly();
    type.field("colliderType", &G_AddCollider::colliderType)
        .enumNames(kColliderListNames)
        .hint("HINT: Select the physics event to answer!");
    type.field("selectLayers", &G_AddCollider::selectLayers).hint("HINT: Layers whose objects count as hits!");
    type.field("selectedLayers", &G_AddCollider::selectedLayers)
        .hint("HINT: Selected layers, filled on creation!")
        .runtimeOnly();
    type.field("hitPosition", &G_AddCollider::hitPosition).hint("HINT: Receives the world position of the hit object!");
    type.field("hitRotation", &G_AddCollider::hitRotation).hint("HINT: Receives the world rotation of the hit object!");
    type.field("hitScale", &G_AddCollider::hitScale).hint("HINT: Receives the local scale of the hit object!");
    type.field("delayTime", &G_AddCollider::delayTime).range(0, 1000).hint("HINT: Delay before the events fire!");
    type.field("isEnableCollider", &G_AddCollider::isEnableCollider).hint("HINT: Events are ignored while false!");
    type.field("triggerEvents", &G_AddCollider::triggerEvents).hint("HINT: Events fired on a matching hit!");
    type.entry("OnTriggerCollisionEvents", &G_AddCollider::OnTriggerCollisionEvents);
    type.entry("OnTriggerEnableCollider", &G_AddCollider::OnTriggerEnableCollider);
    type.entry("OnTriggerDisableCollider", &G_AddCollider::OnTriggerDisableCollider);
    // This name has to stay equal to the string that filter passes to scheduleUnlessPending.
    type.action("OnTriggerCollisionEvents", &G_AddCollider::OnTriggerCollisionEvents);
}

} // namespace seaside::kit
