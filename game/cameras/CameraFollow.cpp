/*
 * Moves an object part of the way to its target's offset position each frame, and stays put while
 * there is no target.
 */
#include "game/cameras/CameraFollow.h"

#include "platform/core/engine.h"

namespace seaside::game {

void CameraFollow::onFrame() {
    SceneObject* followed = target.get();
    if (!followed) return;
    Transform& own = transform();
    // With a share of 0.125 and 8 units left, this frame covers 1 and the next 0.875.
    own.setPosition(Vector3::lerp(own.position(), followed->transform().position() + offset, smoothSpeed));
}

void CameraFollow::reflect(TypeBuilder<CameraFollow>& type) {
    type.name("CameraFollow");
    type.field("target", &CameraFollow::target).hint("HINT: Object to follow!");
    type.field("smoothSpeed", &CameraFollow::smoothSpeed).hint("HINT: Share of the remaining way covered each frame!");
    type.field("offset", &CameraFollow::offset).hint("HINT: Added to the target's position!");
}

} // namespace seaside::game
