/*
 * Registers the interface-label form of the integer display under its own name, with its fields
 * supplied by the inherited reflectFields.
 */
#include "kit/ui/UI_AddDisplayIntegerText.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void UI_AddDisplayIntegerText::reflect(TypeBuilder<UI_AddDisplayIntegerText>& type) {
    type.name("Tarvell.UI.UI_AddDisplayIntegerText").menu("_Tarvell/UI/UI_AddDisplayIntegerText");
    reflectFields(type, "HINT: Label that shows the value!");
}

} // namespace seaside::kit
