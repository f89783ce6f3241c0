/*
 * Gathers the get and set components in one place and asks the registry for each of them under a
 * single family. The function holds no state of its own: it opens the family, then walks a fixed
 * list of types, one call per type. Each class is named as a template argument, so its header has
 * to be included above, and the list itself is kept by hand.
 */
#include "kit/kit_registration.h"

#include "kit/getset/G_AddGetPosition.h"
#include "kit/getset/G_AddGetPositionFromList.h"
#include "kit/getset/G_AddGetPositionTarget.h"
#include "kit/getset/G_AddGetRealTime.h"
#include "kit/getset/G_AddGetRotation.h"
#include "kit/getset/G_AddGetSceneBuildIndex.h"
#include "kit/getset/G_AddGetSystemTime.h"
#include "kit/getset/G_AddSetActive.h"
#include "kit/getset/G_AddSetAngle.h"
#include "kit/getset/G_AddSetBoolean.h"
#include "kit/getset/G_AddSetCounterFloat.h"
#include "kit/getset/G_AddSetCounterInteger.h"
#include "kit/getset/G_AddSetDeactive.h"
#include "kit/getset/G_AddSetDontDestroy.h"
#include "kit/getset/G_AddSetFloat.h"
#include "kit/getset/G_AddSetInstantiate.h"
#include "kit/getset/G_AddSetInteger.h"
#include "kit/getset/G_AddSetLayaring.h"
#include "kit/getset/G_AddSetLerpAngle.h"
#include "kit/getset/G_AddSetLoadScene.h"
#include "kit/getset/G_AddSetLookAtTarget.h"
#include "kit/getset/G_AddSetMathLerpFloat.h"
#include "kit/getset/G_AddSetMathLerpInteger.h"
#include "kit/getset/G_AddSetNumberToPercent.h"
#include "kit/getset/G_AddSetPointToPercentage.h"
#include "kit/getset/G_AddSetPosition.h"
#include "kit/getset/G_AddSetPosition2D.h"
#include "kit/getset/G_AddSetRandomInteger.h"
#include "kit/getset/G_AddSetRotation.h"
#include "kit/getset/G_AddSetRotationRepeat.h"
#include "kit/getset/G_AddSetScale.h"
#include "kit/getset/G_AddSetSlowMotion.h"
#include "kit/getset/G_AddSetString.h"
#include "kit/getset/G_AddSetSwitchBoolean.h"
#include "kit/getset/G_AddSetTargetFPS.h"
#include "kit/getset/G_AddSetTimer.h"
#include "kit/getset/G_AddSetTimerRepeat.h"
#include "kit/getset/G_AddSetTransfrom.h"
#include "kit/getset/G_AddSetTriggerEvents.h"
#include "kit/getset/G_AddSetVector3.h"
#include "kit/getset/G_AddGetAngle.h"
#include "kit/getset/G_AddGetDirection.h"
#include "kit/getset/G_AddGetDistance.h"
#include "kit/getset/G_AddGetNearestTarget.h"
#include "kit/getset/G_AddSetFieldOfView.h"
#include "kit/getset/G_AddSetMaterial.h"
#include "kit/getset/G_AddSetMaterialColor.h"
#include "kit/getset/G_AddSetDebugLog.h"
#include "kit/getset/G_AddSetDrawFPS.h"
#include "kit/getset/G_AddSetVibration.h"
#include "kit/getset/G_AddSetParallax_2D.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerGetSetTypes() {
    // Has to be a named local declared before the calls. It then lives until the function returns,
    // so every typeOf call below runs while it exists; an unnamed temporary would be destroyed at
    // the end of its own statement.
    const Registry::Family family("getset", "Kit: get and set");
    Registry::typeOf<G_AddSetTriggerEvents>();
    Registry::typeOf<G_AddSetBoolean>();
    Registry::typeOf<G_AddSetInteger>();
    Registry::typeOf<G_AddSetString>();
    Registry::typeOf<G_AddSetVector3>();
    // The one-shot timer; the repeating one is a separate class with its own call further down,
    // and neither stands in for the other.
    Registry::typeOf<G_AddSetTimer>();
    Registry::typeOf<G_AddSetLoadScene>();
    Registry::typeOf<G_AddGetSceneBuildIndex>();
    Registry::typeOf<G_AddSetFloat>();
    Registry::typeOf<G_AddSetSwitchBoolean>();
    Registry::typeOf<G_AddSetCounterFloat>();
    Registry::typeOf<G_AddSetCounterInteger>();
    Registry::typeOf<G_AddSetRandomInteger>();
    Registry::typeOf<G_AddSetNumberToPercent>();
    Registry::typeOf<G_AddSetMathLerpFloat>();
    Registry::typeOf<G_AddSetPointToPercentage>();
    Registry::typeOf<G_AddSetMathLerpInteger>();
    Registry::typeOf<G_AddSetTimerRepeat>();
    Registry::typeOf<G_AddSetSlowMotion>();
    Registry::typeOf<G_AddSetTargetFPS>();
    Registry::typeOf<G_AddGetRealTime>();
    Registry::typeOf<G_AddGetSystemTime>();
    // This call and the four after it name the types that registerActivationTypes also requests,
    // there without a family.
    Registry::typeOf<G_AddSetActive>();
    Registry::typeOf<G_AddSetDeactive>();
    Registry::typeOf<G_AddSetInstantiate>();
    Registry::typeOf<G_AddSetDontDestroy>();
    Registry::typeOf<G_AddSetLayaring>();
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
    // This type has no fields or behaviour, yet it needs its line like the others, since scenes
    // may carry it.
    Registry::typeOf<G_AddSetTransfrom>();
    Registry::typeOf<G_AddGetPositionTarget>();
    Registry::typeOf<G_AddGetAngle>();
    Registry::typeOf<G_AddGetDirection>();
    Registry::typeOf<G_AddGetDistance>();
    Registry::typeOf<G_AddGetNearestTarget>();
    Registry::typeOf<G_AddSetFieldOfView>();
    Registry::typeOf<G_AddSetMaterial>();
    Registry::typeOf<G_AddSetMaterialColor>();
    Registry::typeOf<G_AddSetDebugLog>();
    Registry::typeOf<G_AddSetDrawFPS>();
    Registry::typeOf<G_AddSetVibration>();
    // A new component needs both an include and a line in this list. Nothing compares the two: a
    // header added without its typeOf call still compiles, and this function then leaves the type
    // out.
    Registry::typeOf<G_AddSetParallax_2D>();
}

} // namespace seaside::kit
