#include "game/cameras/CameraSmoothFollow.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>

namespace seaside::game {

Ref<CameraSmoothFollow> CameraSmoothFollow::instance_;

void CameraSmoothFollow::onCreate() {
    instance_ = this;
    if (target) return;
    target = engine().findWithTag("Player");
    if (!target)
        Log::error("CameraSmoothFollow on " + object().name() + ": no target and no active object tagged \"Player\"");
}

void CameraSmoothFollow::onLateFrame() {
    SceneObject* followed = target.get();
    if (!followed || !isEnableFollow) return;

    const float dt = engine().time().deltaTime;
    Transform& own = transform();
    const Vector3 ownPosition = own.position();
    const Vector3 targetPosition = followed->transform().position();

    // The heading eases from the camera's own facing; the camera then faces the target, so its
    // facing follows the eased heading and it swings round behind the car over the frames.
    const float wantedHeading = followed->transform().eulerAngles().y;
    const float wantedHeight = targetPosition.y + height;
    const float heading = lerpAngle(own.eulerAngles().y, wantedHeading, rotationDamping * dt);
    const float easedHeight = ownPosition.y + (wantedHeight - ownPosition.y) * clamp01(heightDamping * dt);

    const Vector3 along = Quaternion::angleAxis(heading, Vector3::up()) * Vector3::forward();
    Vector3 position = targetPosition - along * distance;
    // The height steps on from the camera's own, not from the target's: stepping from the
    // target's every frame would pin the camera near the car's height whatever `height` says.
    position.y = ownPosition.y + (easedHeight - ownPosition.y) * std::min(1.0f, 20.0f * dt);
    own.setPosition(position);
    own.lookAt(targetPosition);
}

void CameraSmoothFollow::OnTrigger_WatchFall() {
    SceneObject* followed = target.get();
    if (!followed || !isEnableFollow) return;
    isEnableFollow = false;
    // Facing the splash where the car went in, not the car sinking and drifting under the water.
    transform().lookAt(followed->transform().position());
}

void CameraSmoothFollow::reflect(TypeBuilder<CameraSmoothFollow>& type) {
    type.name("CameraSmoothFollow");
    type.field("target", &CameraSmoothFollow::target).hint("HINT: Object to follow; the \"Player\" when empty!");
    type.field("distance", &CameraSmoothFollow::distance).range(0, 100).hint("HINT: Distance behind the target!");
    type.field("height", &CameraSmoothFollow::height).range(0, 10).hint("HINT: Height above the target!");
    type.field("heightDamping", &CameraSmoothFollow::heightDamping)
        .range(0, 10)
        .hint("HINT: Height easing rate per second!");
    type.field("rotationDamping", &CameraSmoothFollow::rotationDamping)
        .range(0, 10)
        .hint("HINT: Heading easing rate per second!");
    type.field("isEnableFollow", &CameraSmoothFollow::isEnableFollow);
    type.entry("OnTrigger_WatchFall", &CameraSmoothFollow::OnTrigger_WatchFall);
}

} // namespace seaside::game
