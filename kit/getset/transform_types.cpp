/*
 * Passes the kit's transform components, those that read or write positions, rotations, angles and
 * scales, to the type registry in a single function. The work is a flat list with no state of its
 * own.
 */
#include "kit/kit_registration.h"

#include "kit/getset/G_AddGetPosition.h"
#include "kit/getset/G_AddGetPositionFromList.h"
#include "kit/getset/G_AddGetPositionTarget.h"
#include "kit/getset/G_AddGetRotation.h"
#include "kit/getset/G_AddSetAngle.h"
#include "kit/getset/G_AddSetLerpAngle.h"
#include "kit/getset/G_AddSetLookAtTarget.h"
#include "kit/getset/G_AddSetPosition.h"
#include "kit/getset/G_AddSetPosition2D.h"
#include "kit/getset/G_AddSetRotation.h"
#include "kit/getset/G_AddSetRotationRepeat.h"
#include "kit/getset/G_AddSetScale.h"
#include "kit/getset/G_AddSetTransfrom.h"
#include "platform/engine.h"

namespace seaside::kit {

// Each line names its component as a template argument, so its header has to be included above. A
// component left out of this list is not registered by this call.
void registerTransformTypes() {
    Registry::typeOf<G_AddSetPosition>();
    Registry::typeOf<G_AddSetPosition2D>();
    Registry::typeOf<G_AddSetRotation>();
    Registry::typeOf<G_AddSetScale>();
    Registry::typeOf<G_AddGetPosition>();
    Registry::typeOf<G_AddGetRotation>();
    Registry::typeOf<G_AddGetPositionFromList>();
    Registry::typeOf<G_AddSetLookAtTarget>();
    Registry::typeOf<G_AddSetLerpAngle>();
    Registry::typeOf<G_AddSetRotationRepeat>();
    Registry::typeOf<G_AddSetAngle>();
    Registry::typeOf<G_AddSetTransfrom>();
    Registry::typeOf<G_AddGetPositionTarget>();
}

} // namespace seaside::kit
