/*
 * Enters the kit's camera components in the type registry as one family.
 */
#include "kit/kit_registration.h"

#include "kit/camera/G_AddCameraAccurateFollow.h"
#include "kit/camera/G_AddCameraAspect.h"
#include "kit/camera/G_AddCameraFollowInRange.h"
#include "kit/camera/G_AddCameraMultipleTargets.h"
#include "kit/camera/G_AddCameraSmoothFollow.h"
#include "kit/camera/G_AddCameraSmoothFollow_2D.h"
#include "kit/camera/G_AddCameraTarget.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerCameraTypes() {
    // A named local lives until the function returns, so the family exists during the calls below;
    // an unnamed temporary would end with its own statement.
    const Registry::Family family("camera", "Kit: cameras");
    Registry::typeOf<G_AddCameraAccurateFollow>();
    Registry::typeOf<G_AddCameraSmoothFollow>();
    Registry::typeOf<G_AddCameraSmoothFollow_2D>();
    Registry::typeOf<G_AddCameraFollowInRange>();
    // G_AddCameraTarget reaches this type only through the registry, so it depends on the
    // registration.
    Registry::typeOf<G_AddCameraMultipleTargets>();
    Registry::typeOf<G_AddCameraTarget>();
    Registry::typeOf<G_AddCameraAspect>();
}

} // namespace seaside::kit
