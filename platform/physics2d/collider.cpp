/*
 * Ties a collider's place in the simulation to its activation, and answers queries about its body
 * and id from the backend's record.
 */
#include "platform/physics2d/collider.h"

#include "platform/core/engine.h"
#include "platform/physics2d/backend/box2d_world.h"

namespace seaside {

void Collider2D::onActivate() {
    engine().physics2D().backend().addCollider(*this);
}

void Collider2D::onDeactivate() {
    engine().physics2D().backend().removeCollider(*this);
}

RigidBody2D* Collider2D::attachedRigidBody() const {
    // Either link can be missing: no record, or a record without an owner.
    return record_ && record_->owner ? record_->owner->rigidBody : nullptr;
}

uint64_t Collider2D::colliderId() const {
    return record_ ? record_->id : 0;
}

} // namespace seaside
