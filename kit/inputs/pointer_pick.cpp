/*
 * Turns the pointer's current screen position into a camera ray and returns what the physics
 * raycast along it finds.
 */
#include "kit/inputs/pointer_pick.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace seaside::kit {

std::optional<RaycastHit> raycastThroughPointer(Engine& engine, const Camera& camera, float maxDistance,
                                                LayerMask layers) {
    // Written as a negation so that NaN is turned away too.
    if (!(maxDistance > 0)) return std::nullopt;
    const Vector2 pointer = engine.input().pointerPosition();
    const Ray ray = camera.screenPointToRay({pointer.x, pointer.y, 0});
    return engine.physics().raycast(ray.origin, ray.direction, maxDistance, layers);
}

} // namespace seaside::kit
