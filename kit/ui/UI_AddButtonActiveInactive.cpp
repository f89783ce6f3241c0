/*
 * Two paired entry points set and clear the interactable flag of one button, which each call looks
 * up afresh, so a button that is absent is simply passed over. No state is kept here: the last
 * call decides, and repeating one changes nothing more.
 */
#include "kit/ui/UI_AddButtonActiveInactive.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void UI_AddButtonActiveInactive::OnTriggerActivateButton() {
    if (Button* button = targetButton.get()) button->interactable = true;
}

void UI_AddButtonActiveInactive::OnTriggerInactivateButton() {
    if (Button* button = targetButton.get()) button->interactable = false;
}

void UI_AddButtonActiveInactive::reflect(TypeBuilder<UI_AddButtonActiveInactive>& type) {
    type.name("Tarvell.UI.UI_AddButtonActiveInactive").menu("_Tarvell/UI/UI_AddButtonActiveInactive");
    type.field("targetButton", &UI_AddButtonActiveInactive::targetButton)
        .hint("HINT: Button made usable or unusable!");
    type.entry("OnTriggerActivateButton", &UI_AddButtonActiveInactive::OnTriggerActivateButton);
    type.entry("OnTriggerInactivateButton", &UI_AddButtonActiveInactive::OnTriggerInactivateButton);
}

} // namespace seaside::kit
