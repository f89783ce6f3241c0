/*
 * Aligns a bar with the camera's orientation and keeps one completion call pending at most.
 */
#include "kit/ui/progress_bar.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void turnToCamera(Component& owner, const Camera* camera) {
    if (!camera) return;
    const Quaternion cameraRotation = camera->transform().rotation();
    Transform& transform = owner.transform();
    // The target is offset from the bar's own position, so only the camera's rotation matters.
    transform.lookAt(transform.position() + cameraRotation * Vector3{0, 0, -1},
                     cameraRotation * Vector3{0, -1, 0});
}

void scheduleTriggerEventsOnce(Component& owner, float delay) {
    if (!owner.isPending("TriggerEvents")) owner.schedule("TriggerEvents", delay);
}

} // namespace seaside::kit
