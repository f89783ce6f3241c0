#include "kit/kit_types.h"

#include "kit/conditions/G_AddConditionBoolean.h"
#include "kit/conditions/G_AddConditionFloat.h"
#include "kit/conditions/G_AddConditionIF.h"
#include "kit/conditions/G_AddConditionInteger.h"
#include "kit/conditions/G_AddConditionString.h"
#include "kit/db/G_AddDBDeleteValue.h"
#include "kit/db/G_AddDBFloat.h"
#include "kit/db/G_AddDBInteger.h"
#include "kit/db/G_AddDBString.h"
#include "kit/events/E_GameEvent.h"
#include "kit/events/G_AddEventListener.h"
#include "kit/events/G_AddOnActivate.h"
#include "kit/events/G_AddOnCreate.h"
#include "kit/events/G_AddOnDeactivate.h"
#include "kit/events/G_AddOnFirstFrame.h"
#include "kit/events/G_AddOnFrame.h"
#include "kit/events/G_AddOnLateFrame.h"
#include "kit/events/G_AddOnPhysicsStep.h"
#include "kit/kit_registration.h"
#include "kit/getset/G_AddGetRealTime.h"
#include "kit/getset/G_AddGetSceneBuildIndex.h"
#include "kit/getset/G_AddGetSystemTime.h"
#include "kit/getset/G_AddSetBoolean.h"
#include "kit/getset/G_AddSetCounterFloat.h"
#include "kit/getset/G_AddSetCounterInteger.h"
#include "kit/getset/G_AddSetFloat.h"
#include "kit/getset/G_AddSetInteger.h"
#include "kit/getset/G_AddSetLoadScene.h"
#include "kit/getset/G_AddSetMathLerpFloat.h"
#include "kit/getset/G_AddSetMathLerpInteger.h"
#include "kit/getset/G_AddSetNumberToPercent.h"
#include "kit/getset/G_AddSetPointToPercentage.h"
#include "kit/getset/G_AddSetRandomInteger.h"
#include "kit/getset/G_AddSetSlowMotion.h"
#include "kit/getset/G_AddSetString.h"
#include "kit/getset/G_AddSetSwitchBoolean.h"
#include "kit/getset/G_AddSetTargetFPS.h"
#include "kit/getset/G_AddSetTimer.h"
#include "kit/getset/G_AddSetTimerRepeat.h"
#include "kit/getset/G_AddSetTriggerEvents.h"
#include "kit/getset/G_AddSetVector3.h"
#include "kit/levels/G_AddLevel_Controller.h"
#include "kit/levels/G_AddLevel_Initializer.h"
#include "kit/levels/G_AddSetInitializeScenes.h"
#include "kit/physics/G_AddCollider.h"
#include "kit/physics/G_AddCollider_2D.h"
#include "kit/physics/G_AddForceCycle.h"
#include "kit/physics/G_AddForceTarget.h"
#include "kit/physics/G_AddForceTarget_2D.h"
#include "kit/physics/G_AddForceTargets.h"
#include "kit/physics/G_AddFreezeRotation_2D.h"
#include "kit/physics/G_AddRigidbody.h"
#include "kit/physics/G_AddVelocityTarget.h"
#include "kit/physics/G_AddVelocityTarget_2D.h"
#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Integer.h"
#include "kit/variables/Var_List.h"
#include "kit/variables/Var_SceneObject.h"
#include "kit/variables/Var_String.h"
#include "kit/variables/Var_Transform.h"
#include "kit/variables/Var_Vector2.h"
#include "kit/variables/Var_Vector3.h"

#include "platform/engine.h"
#include "platform/platform_types.h"

namespace seaside {

void registerKitTypes() {
    using namespace kit;
    registerPlatformTypes();
    registerActivationTypes();
    registerAnimationTypes();
    registerUiTypes();
    registerTransformTypes();
    registerAudioTypes();
    registerProgressBarTypes();
    registerCameraTypes();
    registerInterfaceAnimationTypes();

    // Variables
    Registry::typeOf<Var_Boolean>();
    Registry::typeOf<Var_Float>();
    Registry::typeOf<Var_Integer>();
    Registry::typeOf<Var_String>();
    Registry::typeOf<Var_Vector2>();
    Registry::typeOf<Var_Vector3>();
    Registry::typeOf<Var_Transform>();
    Registry::typeOf<Var_SceneObject>();
    Registry::typeOf<Var_List>();

    // Events
    Registry::typeOf<E_GameEvent>();
    Registry::typeOf<G_AddEventListener>();
    Registry::typeOf<G_AddOnCreate>();
    Registry::typeOf<G_AddOnActivate>();
    Registry::typeOf<G_AddOnDeactivate>();
    Registry::typeOf<G_AddOnFirstFrame>();
    Registry::typeOf<G_AddOnFrame>();
    Registry::typeOf<G_AddOnPhysicsStep>();
    Registry::typeOf<G_AddOnLateFrame>();

    // GetSet
    Registry::typeOf<G_AddSetTriggerEvents>();
    Registry::typeOf<G_AddSetBoolean>();
    Registry::typeOf<G_AddSetInteger>();
    Registry::typeOf<G_AddSetString>();
    Registry::typeOf<G_AddSetVector3>();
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

    // Levels
    Registry::typeOf<G_AddLevel_Initializer>();
    Registry::typeOf<G_AddSetInitializeScenes>();
    Registry::typeOf<G_AddLevel_Controller>();

    // Conditions
    Registry::typeOf<G_AddConditionBoolean>();
    Registry::typeOf<G_AddConditionInteger>();
    Registry::typeOf<G_AddConditionFloat>();
    Registry::typeOf<G_AddConditionIF>();
    Registry::typeOf<G_AddConditionString>();

    // Saved values
    Registry::typeOf<G_AddDBFloat>();
    Registry::typeOf<G_AddDBInteger>();
    Registry::typeOf<G_AddDBString>();
    Registry::typeOf<G_AddDBDeleteValue>();

    // Physics
    Registry::typeOf<G_AddCollider>();
    Registry::typeOf<G_AddCollider_2D>();
    Registry::typeOf<G_AddForceTarget>();
    Registry::typeOf<G_AddForceTarget_2D>();
    Registry::typeOf<G_AddForceTargets>();
    Registry::typeOf<G_AddForceCycle>();
    Registry::typeOf<G_AddVelocityTarget>();
    Registry::typeOf<G_AddVelocityTarget_2D>();
    Registry::typeOf<G_AddRigidbody>();
    Registry::typeOf<G_AddFreezeRotation_2D>();
}

} // namespace seaside
