// Shared by the progress bars: turning a bar placed in the world to face away from the camera, so
// its front reads on the screen, and the one-pending completion call.
#pragma once

#include "platform/core/component.h"
#include "platform/render/camera.h"

namespace seaside::kit {

// Points the owner's forward axis along the camera's backward direction and its up axis along the
// camera's downward direction. No camera: nothing turns.
void turnToCamera(Component& owner, const Camera* camera);

// Schedules the owner's "TriggerEvents" after delay unless one is already pending.
void scheduleTriggerEventsOnce(Component& owner, float delay);

} // namespace seaside::kit
