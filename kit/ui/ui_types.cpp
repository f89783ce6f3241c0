/*
 * Registers the kit's interface components, from text displays and buttons to progress bars, under
 * one family.
 */
#include "kit/kit_registration.h"

#include "kit/ui/UI_AddButtonActiveInactive.h"
#include "kit/ui/UI_AddDisplayFloatText.h"
#include "kit/ui/UI_AddDisplayIntegerText.h"
#include "kit/ui/UI_AddDisplayIntegerText3D.h"
#include "kit/ui/UI_AddDisplayStringText.h"
#include "kit/ui/UI_AddDisplayTimer.h"
#include "kit/ui/UI_AddOnOffButton.h"
#include "kit/ui/UI_AddProgressOnTrigger.h"
#include "kit/ui/UI_AddProgressbarTimer.h"
#include "kit/ui/UI_AddProgressbarValue.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerUiTypes() {
    // A named local lives until the function returns, so it spans the registrations below; an
    // unnamed temporary would be destroyed at the end of this statement.
    const Registry::Family family("ui", "Kit: interface");
    Registry::typeOf<UI_AddDisplayStringText>();
    Registry::typeOf<UI_AddDisplayFloatText>();
    Registry::typeOf<UI_AddDisplayIntegerText>();
    Registry::typeOf<UI_AddDisplayIntegerText3D>();
    Registry::typeOf<UI_AddDisplayTimer>();
    Registry::typeOf<UI_AddButtonActiveInactive>();
    Registry::typeOf<UI_AddOnOffButton>();
    // These three types are also registered by registerProgressBarTypes.
    Registry::typeOf<UI_AddProgressOnTrigger>();
    Registry::typeOf<UI_AddProgressbarTimer>();
    Registry::typeOf<UI_AddProgressbarValue>();
}

} // namespace seaside::kit
