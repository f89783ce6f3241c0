/*
 * Places its own object behind a target after each frame update and turns it to face the target.
 * onLateFrame eases heading and height towards the target's, derives the horizontal place from the
 * eased heading, and then writes position and rotation. The object's own transform is the only
 * state carried over: the next frame starts from it.
 */
#include "kit/camera/G_AddCameraSmoothFollow.h"

#include "platform/core/engine.h"


namespace seaside::kit {

void G_AddCameraSmoothFollow::onLateFrame() {
    if (!target || !isEnableFollow.Value()) return;
    const Transform& followed = target->transform();
    const float dt = engine().time().deltaTime;
    const Vector3 own = transform().position();
    const Vector3 targetPosition = followed.position();

    // Only the turn about the vertical axis is followed, so a target that pitches or rolls does
    // not swing the object. lerpAngle takes the shorter way round: halfway from 350 to 10 degrees
    // is 360, not 180.
    const float heading =
        lerpAngle(transform().eulerAngles().y, followed.eulerAngles().y, rotationDamping.Value() * dt);
    const float wantedHeight = targetPosition.y + height.Value();
    // From a height of 2 towards 6, with a damping of 3 and a frame of 0.02 s, 0.06 of the gap is
    // closed, giving 2.24. The clamp prevents overshooting in long frames.
    const float newHeight = own.y + (wantedHeight - own.y) * clamp01(heightDamping.Value() * dt);

    // Turned about the up axis only, the direction stays horizontal, so distance does not affect
    // the height.
    const Vector3 along = Quaternion::angleAxis(heading, Vector3::up()) * Vector3::forward();
    Vector3 position = targetPosition - along * distance.Value();
    position.y = newHeight;
    transform().setPosition(position);
    // Must follow setPosition, because the direction to the target is taken from the new place.
    transform().lookAt(targetPosition);
}

void G_AddCameraSmoothFollow::reflect(TypeBuilder<G_AddCameraSmoothFollow>& type) {
    type.name("Tarvell.CameraController.G_AddCameraSmoothFollow").menu("_Tarvell/Camera/G_AddCameraSmoothFollow");
    type.field("isEnableFollow", &G_AddCameraSmoothFollow::isEnableFollow).hint("HINT: Follows only while true!");
    type.field("target", &G_AddCameraSmoothFollow::target).hint("HINT: Object followed!");
    type.field("distance", &G_AddCameraSmoothFollow::distance).hint("HINT: Horizontal distance behind the target!");
    type.field("height", &G_AddCameraSmoothFollow::height).hint("HINT: Height above the target!");
    type.field("heightDamping", &G_AddCameraSmoothFollow::heightDamping)
        .hint("HINT: Rate of the height approach per second!");
    type.field("rotationDamping", &G_AddCameraSmoothFollow::rotationDamping)
        .hint("HINT: Rate of the heading approach per second!");
}

} // namespace seaside::kit
