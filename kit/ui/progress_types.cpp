/*
 * Registers the three progress bar components by themselves; registerUiTypes lists the same three
 * among the other interface components.
 */
#include "kit/kit_registration.h"

#include "kit/ui/UI_AddProgressOnTrigger.h"
#include "kit/ui/UI_AddProgressbarTimer.h"
#include "kit/ui/UI_AddProgressbarValue.h"
#include "platform/engine.h"

namespace seaside::kit {

void registerProgressBarTypes() {
    Registry::typeOf<UI_AddProgressOnTrigger>();
    Registry::typeOf<UI_AddProgressbarTimer>();
    Registry::typeOf<UI_AddProgressbarValue>();
}

} // namespace seaside::kit
