/*
 * Answers 2D physics events with one delayed response. The callbacks label their event with a kind
 * and hand the other object to filter, which drops it unless the component is enabled, the kind is
 * the selected one and the object's layer is in the list built by onCreate. A match schedules
 * OnTriggerCollisionEvents, which invokes the response list. Nothing about the hit is stored, so
 * the list learns only that one happened.
 */
#include "kit/physics/G_AddCollider_2D.h"

#include "kit/getset/trigger_moments.h"
#include "kit/physics/layer_filter.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics2d/world.h"
#include "platform/physics2d/rigid_body.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kColliderListNames[] = {"Nothing",      "CollisionBegin", "CollisionStay", "CollisionEnd",
                                              "TriggerEnter", "TriggerStay",    "TriggerExit"};
// TriggerExit has the value 6, which makes the count 7, the number of names above. The check
// covers the whole enum only while TriggerExit stays last.
static_assert(std::size(kColliderListNames) == G_AddCollider_2D::kColliderListCount);
} // namespace

// A filter starts enabled, as a freshly placed one does in the editor.
G_AddCollider_2D::G_AddCollider_2D() { isEnableCollider.constantValue = true; }

void G_AddCollider_2D::onCreate() {
    if (target) {
        // The reference is replaced only when the target has a body; filter does not depend on it.
        if (RigidBody2D* body = target->getComponent<RigidBody2D>()) rigidBody = body;
    } else {
        Log::error("Target not found on: " + object().name());
    }
    // Placed after both branches, so a filter without a target still gets its layers and answers
    // events. The list is a snapshot of the mask at creation.
    selectedLayers = selectedLayerList(selectLayers);
}

void G_AddCollider_2D::onContactBegin2D(const Contact2D& contact) {
    filter(ColliderList::CollisionBegin, contact.object);
}
void G_AddCollider_2D::onContactStay2D(const Contact2D& contact) {
    filter(ColliderList::CollisionStay, contact.object);
}
void G_AddCollider_2D::onContactEnd2D(const Contact2D& contact) { filter(ColliderList::CollisionEnd, contact.object); }
void G_AddCollider_2D::onVolumeEnter2D(const VolumeEvent2D& volume) {
    filter(ColliderList::TriggerEnter, volume.object);
}
void G_AddCollider_2D::onVolumeStay2D(const VolumeEvent2D& volume) { filter(ColliderList::TriggerStay, volume.object); }
void G_AddCollider_2D::onVolumeExit2D(const VolumeEvent2D& volume) { filter(ColliderList::TriggerExit, volume.object); }

void G_AddCollider_2D::filter(ColliderList kind, SceneObject* other) {
    if (!isEnableCollider.Value()) return;
    // Most events end here, because one component answers a single kind; a second kind needs a
    // second component. A null object is dropped before its layer is read.
    if (colliderType != kind || !other) return;
    const int layer = other->layer();
    // A stay event can match again while the response is waiting; no second one is queued until
    // the first has run, so delayTime also limits how often a lasting contact fires.
    for (int32_t selected : selectedLayers)
        if (selected == layer) scheduleUnlessPending(*this, "OnTriggerCollisionEvents", delayTime);
}

void G_AddCollider_2D::OnTriggerCollisionEvents() { triggerEvents.invoke(); }
void G_AddCollider_2D::OnTriggerEnableCollider() { isEnableCollider.Value(true); }
// Takes effect at the next event, since filter reads the flag on each call. A response already
// pending is not cancelled.
void G_AddCollider_2D::OnTriggerDisableCollider() { isEnableCollider.Value(false); }

void G_AddCollider_2D::reflect(TypeBuilder<G_AddCollider_2D>& type) {
    type.name("Tarvell.Physicses.G_AddCollider_2D").menu("_Tarvell/Physics/G_AddCollider_2D");
    type.field("target", &G_AddCollider_2D::target).hint("HINT: Object this filter is set up for!");
    type.field("rigidBody", &G_AddCollider_2D::rigidBody)
        .hint("HINT: Rigidbody2D of the target, found on creation!")
        .runtimeOnly();
    type.field("colliderType", &G_AddCollider_2D::colliderType)
        .enumNames(kColliderListNames)
        .hint("HINT: Select the 2D physics event to answer!");
    type.field("selectLayers", &G_AddCollider_2D::selectLayers).hint("HINT: Layers whose objects count as hits!");
    type.field("selectedLayers", &G_AddCollider_2D::selectedLayers)
        .hint("HINT: Selected layers, filled on creation!")
        .runtimeOnly();
    type.field("delayTime", &G_AddCollider_2D::delayTime).range(0, 1000).hint("HINT: Delay before the events fire!");
    type.field("isEnableCollider", &G_AddCollider_2D::isEnableCollider).hint("HINT: Events are ignored while false!");
    type.field("triggerEvents", &G_AddCollider_2D::triggerEvents).hint("HINT: Events fired on a matching hit!");
    type.entry("OnTriggerCollisionEvents", &G_AddCollider_2D::OnTriggerCollisionEvents);
    type.entry("OnTriggerEnableCollider", &G_AddCollider_2D::OnTriggerEnableCollider);
    type.entry("OnTriggerDisableCollider", &G_AddCollider_2D::OnTriggerDisableCollider);
    // The action carries the name that filter schedules, so the two strings have to change
    // together.
    type.action("OnTriggerCollisionEvents", &G_AddCollider_2D::OnTriggerCollisionEvents);
}

} // namespace seaside::kit
