/*
 * Pulls its own object towards a target in x and y during each physics step. onPhysicsStep turns
 * the distance into a speed, puts targetPos as far along the way as that speed reaches in one
 * step, and covers a fixed share of the path to targetPos plus the offset. The next step starts
 * from the object's own position and computes targetPos and interpVelocity anew.
 */
#include "kit/camera/G_AddCameraSmoothFollow_2D.h"

#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
constexpr float kSpeedPerDistance = 5;
constexpr float kBlend = 0.25f;
} // namespace

void G_AddCameraSmoothFollow_2D::onFirstFrame() { targetPos = transform().position(); }

void G_AddCameraSmoothFollow_2D::onPhysicsStep() {
    if (!target || !condition.Value()) return;
    const Vector3 own = transform().position();
    const Vector3 followed = target->transform().position();
    // The own point borrows the target's z, so depth counts neither in the distance nor in the
    // direction.
    const Vector3 dir = followed - Vector3{own.x, own.y, followed.z};
    interpVelocity = dir.length() * kSpeedPerDistance;
    // At a distance of 2 the speed is 10, so a step of 0.02 s puts the goal 0.2 ahead; with no
    // offset, the blend below then moves the object by 0.05.
    targetPos = own + dir.normalized() * (interpVelocity * engine().time().deltaTime);
    transform().setPosition(own + (targetPos + offset.Value() - own) * kBlend);
}

void G_AddCameraSmoothFollow_2D::reflect(TypeBuilder<G_AddCameraSmoothFollow_2D>& type) {
    type.name("Tarvell.CameraController.G_AddCameraSmoothFollow_2D")
        .menu("_Tarvell/Camera/G_AddCameraSmoothFollow_2D");
    type.field("target", &G_AddCameraSmoothFollow_2D::target).hint("HINT: Object followed in the x-y plane!");
    type.field("offset", &G_AddCameraSmoothFollow_2D::offset).hint("HINT: Added to the goal!");
    type.field("condition", &G_AddCameraSmoothFollow_2D::condition).hint("HINT: Follows only while true!");
    type.field("targetPos", &G_AddCameraSmoothFollow_2D::targetPos)
        .hint("HINT: Goal of the last step!")
        .runtimeOnly();
    type.field("interpVelocity", &G_AddCameraSmoothFollow_2D::interpVelocity)
        .hint("HINT: Speed of the last step!")
        .runtimeOnly();
}

} // namespace seaside::kit
