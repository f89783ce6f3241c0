/*
 * Registers the kit's touch, drag, swipe and joystick components with the type registry as one
 * family.
 */
#include "kit/kit_registration.h"

#include "kit/inputs/G_AddTouchAndDragPointer.h"
#include "kit/inputs/G_AddTouchOnObjects.h"
#include "kit/inputs/G_AddTouchOnObjects_2D.h"
#include "kit/inputs/UI_AddDragMagnitude.h"
#include "kit/inputs/UI_AddSwipeDetection.h"
#include "kit/inputs/UI_AddTouchOnItem.h"
#include "kit/inputs/UI_AddVirtualJoyPed.h"
#include "kit/inputs/global/UI_AddTouchOnItem.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerInputTypes() {
    // Constructed before the first registration and alive until the function returns, so every
    // type below is registered during its lifetime.
    const Registry::Family family("inputs", "Kit: inputs");
    Registry::typeOf<G_AddTouchAndDragPointer>();
    Registry::typeOf<G_AddTouchOnObjects>();
    Registry::typeOf<G_AddTouchOnObjects_2D>();
    Registry::typeOf<UI_AddTouchOnItem>();
    // A different class from the one above, despite the shared name: this one lives in the nested
    // namespace.
    Registry::typeOf<global::UI_AddTouchOnItem>();
    Registry::typeOf<UI_AddSwipeDetection>();
    Registry::typeOf<UI_AddDragMagnitude>();
    Registry::typeOf<UI_AddVirtualJoyPed>();
}

} // namespace seaside::kit
