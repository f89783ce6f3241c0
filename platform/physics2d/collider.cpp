#include "platform/physics2d/collider.h"

#include "platform/core/engine.h"

namespace seaside {

void Collider2D::onActivate() {
    engine().physics2D().addCollider(*this);
}

void Collider2D::onDeactivate() {
    engine().physics2D().removeCollider(*this);
}

RigidBody2D* Collider2D::attachedRigidBody() const {
    return record_ ? engine().physics2D().attachedBody(*this) : nullptr;
}

} // namespace seaside
