/*
 * Eases the main camera after each frame update towards the last tracked place of a tagged target
 * plus an offset. onActivate looks up camera and target; onLateFrame first refreshes posX, posY
 * and posZ, each axis by itself, and then moves the camera with a velocity carried from frame to
 * frame. An axis outside its range keeps its stored coordinate while the others go on following.
 */
#include "kit/camera/G_AddCameraFollowInRange.h"

#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
// Keeps `stored` at the last coordinate seen strictly inside (low, high).
void trackInside(float coordinate, float low, float high, float& stored) {
    // Both bounds are exclusive and nothing is clamped: with a range of 0 to 10, a target moving
    // from 9.8 to 10.3 leaves 9.8 stored, not 10.
    if (low < coordinate && coordinate < high) stored = coordinate;
}
} // namespace

void G_AddCameraFollowInRange::onActivate() {
    mainCamera = Camera::main(engine());
    target = engine().findWithTag(targetTag.Value());
}

void G_AddCameraFollowInRange::onLateFrame() {
    // Without a target the tag is looked up again each frame; a target found here is first
    // followed on the next one.
    if (!target) {
        target = engine().findWithTag(targetTag.Value());
        return;
    }
    const Vector3 followed = target->transform().position();
    const Vector3 low = minRange.Value();
    const Vector3 high = maxRange.Value();
    // The stored coordinates start at 0, so an axis whose target has not yet been inside its range
    // aims at 0 plus the offset.
    trackInside(followed.x, low.x, high.x, posX);
    trackInside(followed.y, low.y, high.y, posY);
    trackInside(followed.z, low.z, high.z, posZ);
    // Tested after the tracking, so the stored coordinates stay current even while there is no
    // camera.
    if (!mainCamera) return;

    Transform& camera = mainCamera->transform();
    const Vector3 goal = Vector3{posX, posY, posZ} + offset.Value();
    // The spring reads and updates velocity, which is why it is a field: a local would restart the
    // motion from rest on each frame.
    camera.setPosition(
        Vector3::smoothDamp(camera.position(), goal, velocity, moveSmooth.Value(), engine().time().deltaTime));
}

void G_AddCameraFollowInRange::reflect(TypeBuilder<G_AddCameraFollowInRange>& type) {
    type.name("Tarvell.CameraController.G_AddCameraFollowInRange").menu("_Tarvell/Camera/G_AddCameraFollowInRange");
    type.field("moveSmooth", &G_AddCameraFollowInRange::moveSmooth).hint("HINT: Smoothing time of the camera in seconds!");
    type.field("targetTag", &G_AddCameraFollowInRange::targetTag).hint("HINT: Tag of the target!");
    type.field("offset", &G_AddCameraFollowInRange::offset).hint("HINT: Added to the goal!");
    type.field("minRange", &G_AddCameraFollowInRange::minRange).hint("HINT: Lower corner of the follow box!");
    type.field("maxRange", &G_AddCameraFollowInRange::maxRange).hint("HINT: Upper corner of the follow box!");
    type.field("mainCamera", &G_AddCameraFollowInRange::mainCamera)
        .hint("HINT: Camera moved, found on activation!")
        .runtimeOnly();
    type.field("target", &G_AddCameraFollowInRange::target)
        .hint("HINT: Target found by its tag!")
        .runtimeOnly();
    type.field("velocity", &G_AddCameraFollowInRange::velocity)
        .hint("HINT: Velocity of the spring!")
        .runtimeOnly();
    type.field("posX", &G_AddCameraFollowInRange::posX)
        .hint("HINT: Last x of the target inside the box!")
        .runtimeOnly();
    type.field("posY", &G_AddCameraFollowInRange::posY)
        .hint("HINT: Last y of the target inside the box!")
        .runtimeOnly();
    type.field("posZ", &G_AddCameraFollowInRange::posZ)
        .hint("HINT: Last z of the target inside the box!")
        .runtimeOnly();
}

} // namespace seaside::kit
