/*
 * Ties a collider to the physics backend: activation adds it, and deactivation or destruction
 * removes it if it still has a record. A null record_ means it is out of the world.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/backend/bullet_world.h"
#include "platform/physics/material.h"
#include "platform/physics/rigid_body.h"

namespace seaside {

// record_ is left out, so the copy starts with a null one and never shares the source's world
// entry.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), material_(other.material_), center_(other.center_) {}

Collider::~Collider() {
    // Normally gone already: deactivation takes a collider out of the world.
    if (record_) engine().physics().backend().removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const Vector3& center) {
    center_ = center;
    shapeChanged();
}

void Collider::shapeChanged() {
    // Tests activity, not record_, so an active collider without a record is reported too.
    if (isActiveAndEnabled()) engine().physics().backend().colliderChanged(*this);
}

RigidBody* Collider::attachedRigidBody() const {
    return record_ && record_->body ? record_->body->body : nullptr;
}

void Collider::onActivate() {
    engine().physics().backend().addCollider(*this);
}

void Collider::onDeactivate() {
    if (record_) engine().physics().backend().removeCollider(*this);
}

void Collider::reflect(TypeBuilder<Collider>& type) {
    type.name("Seaside.Physics.Collider");
}

} // namespace seaside
