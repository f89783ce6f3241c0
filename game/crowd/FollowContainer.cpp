/*
 * Trails a leader by recomputing the goal from its current position each frame, then easing each
 * axis toward it. Without a leader, both the row and its last goal stay unchanged.
 */
#include "game/crowd/FollowContainer.h"

#include "platform/core/engine.h"

namespace seaside::game {

namespace {
// Share of the remaining depth covered each frame: rows close up quickly behind their leader.
constexpr float kDepthSmoothing = 0.5f;
} // namespace

void FollowContainer::onFrame() {
    SceneObject* leader = target.get();
    if (!leader) return;
    desiredPosition = leader->transform().position() + offset;

    Transform& own = transform();
    const Vector3 current = own.position();
    // Clamping to 0..1 keeps a large setting from overshooting the goal; at the default 0 the row
    // doesn't move sideways or in height. Depth ignores this setting: 4 units left become 2, then
    // 1.
    const float sideways = clamp01(smoothSpeed);
    own.setPosition({current.x + (desiredPosition.x - current.x) * sideways,
                     current.y + (desiredPosition.y - current.y) * sideways,
                     current.z + (desiredPosition.z - current.z) * kDepthSmoothing});
}

void FollowContainer::reflect(TypeBuilder<FollowContainer>& type) {
    using T = FollowContainer;
    type.name("FollowContainer");
    type.field("target", &T::target).hint("HINT: Leader this row trails!");
    type.field("smoothSpeed", &T::smoothSpeed)
        .hint("HINT: Share of the remaining side and height way covered each frame!");
    type.field("offset", &T::offset).hint("HINT: Added to the leader's position!");
    type.field("desiredPosition", &T::desiredPosition)
        .hint("HINT: Where the row is heading, worked out each frame!")
        .runtimeOnly();
}

} // namespace seaside::game
