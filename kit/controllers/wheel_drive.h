// Wheel work shared by the kit's cars: setting the four wheels in the order the cars use, and the
// visible wheel models following their colliders. A missing wheel or model is skipped.
#pragma once

#include "platform/core/handle.h"

namespace seaside {
class SceneObject;
class WheelCollider;
} // namespace seaside

namespace seaside::kit {

// The four wheels as the cars name them.
struct CarWheels {
    WheelCollider* frontRight = nullptr;
    WheelCollider* frontLeft = nullptr;
    WheelCollider* backRight = nullptr;
    WheelCollider* backLeft = nullptr;
};

// Each collider's world pose onto its model: front-left, rear-left, front-right, rear-right.
void followWheelPoses(const CarWheels& wheels, SceneObject* frontRight, SceneObject* frontLeft,
                      SceneObject* backRight, SceneObject* backLeft);

} // namespace seaside::kit
