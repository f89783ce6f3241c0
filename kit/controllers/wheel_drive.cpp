/*
 * Places the visible wheel models at the world poses of their colliders, one pair at a time.
 */
#include "kit/controllers/wheel_drive.h"

#include "platform/core/engine.h"
#include "platform/physics/wheel_collider.h"

namespace seaside::kit {
namespace {

void follow(const WheelCollider* wheel, SceneObject* model) {
    if (!wheel || !model) return;
    Vector3 position;
    Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    model->transform().setPosition(position);
    model->transform().setRotation(rotation);
}

} // namespace

// The models arrive right before left and share one type, so swapped arguments would compile and
// put a model on the wrong wheel.
void followWheelPoses(const CarWheels& wheels, SceneObject* frontRight, SceneObject* frontLeft,
                      SceneObject* backRight, SceneObject* backLeft) {
    follow(wheels.frontLeft, frontLeft);
    follow(wheels.backLeft, backLeft);
    follow(wheels.frontRight, frontRight);
    follow(wheels.backRight, backRight);
}

} // namespace seaside::kit
