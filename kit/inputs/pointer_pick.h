// Picking for the touch components: the physics ray of a camera through the primary pointer, and
// the test for a position reference that is bound to a live variable.
#pragma once

#include "platform/physics/world.h"
#include "platform/reflect/reference.h"

#include <optional>

namespace seaside {
class Camera;
class Engine;
} // namespace seaside

namespace seaside::kit {

// The nearest collider on the layers along the camera's ray through the pointer's screen
// position, at most `maxDistance` from the ray's start; nothing for a length that is not above 0.
std::optional<RaycastHit> raycastThroughPointer(Engine& engine, const Camera& camera, float maxDistance,
                                                LayerMask layers);

// Writing through the reference reaches a variable: it is not set to its constant and has one.
template <class T, class V> bool boundToVariable(const Reference<T, V>& reference) {
    return !reference.useConstant && reference.variable;
}

} // namespace seaside::kit
