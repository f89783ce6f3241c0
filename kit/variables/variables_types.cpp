/*
 * Registers the shared variable assets under one family, so that scalars, text, vectors and object
 * handles are grouped together. A new variable type needs its own line here as well as its reflect
 * method.
 */
#include "kit/kit_registration.h"

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Integer.h"
#include "kit/variables/Var_List.h"
#include "kit/variables/Var_SceneObject.h"
#include "kit/variables/Var_String.h"
#include "kit/variables/Var_Transform.h"
#include "kit/variables/Var_Vector2.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerVariableTypes() {
    // Held in a local so that it outlives the registrations that follow.
    const Registry::Family family("variables", "Kit: variables");
    Registry::typeOf<Var_Boolean>();
    Registry::typeOf<Var_Float>();
    Registry::typeOf<Var_Integer>();
    Registry::typeOf<Var_String>();
    Registry::typeOf<Var_Vector2>();
    Registry::typeOf<Var_Vector3>();
    Registry::typeOf<Var_Transform>();
    Registry::typeOf<Var_SceneObject>();
    Registry::typeOf<Var_List>();
}

} // namespace seaside::kit
