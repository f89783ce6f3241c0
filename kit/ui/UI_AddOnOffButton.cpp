/*
 * Keeps a two-state toggle in step across a button picture, a shared flag and the preference
 * store. Activation reads the stored number and a switch call inverts the state; both then go
 * through the same method that pushes the state out. Only a switch call schedules the response
 * list, so restoring the state on activation fires no events.
 */
#include "kit/ui/UI_AddOnOffButton.h"

#include "platform/core/engine.h"
#include "platform/services/prefs.h"

namespace seaside::kit {
namespace {
// The state is always restored from this key, whatever DB_Key names.
constexpr const char* kRestoreKey = "AudioMode";
} // namespace

void UI_AddOnOffButton::onActivate() {
    buttonMode = engine().prefs().getInt(kRestoreKey);
    // 0 means off and 1 means on; with any other number isButtonOff keeps the value it had.
    if (buttonMode == 0) isButtonOff = true;
    else if (buttonMode == 1) isButtonOff = false;
    OnTriggerSwitchValues();
}

// Without its button the toggle has nothing to switch.
void UI_AddOnOffButton::OnTriggerSwitchButtonMode() {
    if (!targetButton) return;
    isButtonOff = !isButtonOff;
    OnTriggerSwitchValues();
    // Switches made while a call is pending share it: two quick ones flip the state twice but fire
    // the events once.
    if (!isPending("TriggerEvents")) schedule("TriggerEvents", delayTime);
}

void UI_AddOnOffButton::OnTriggerSwitchValues() {
    // Written ahead of the icon check, so the flag follows the state even when the icon is empty
    // and the picture and preference are left alone.
    buttonState.Value(isButtonOff);
    const std::string& icon = isButtonOff ? offIcon : onIcon;
    if (icon.empty()) return;
    if (Button* button = targetButton.get()) button->picture = icon;
    // The number is the inverse of isButtonOff, matching how onActivate reads it: true is stored
    // as 0, false as 1. A missing button does not prevent the write.
    engine().prefs().setInt(DB_Key.Value(), isButtonOff ? 0 : 1);
}

void UI_AddOnOffButton::TriggerEvents() { targetEvents.invoke(); }

void UI_AddOnOffButton::reflect(TypeBuilder<UI_AddOnOffButton>& type) {
    type.name("Tarvell.UI.UI_AddOnOffButton").menu("_Tarvell/UI/UI_AddOnOffButton");
    type.field("targetButton", &UI_AddOnOffButton::targetButton).hint("HINT: Button that shows the state!").required();
    type.field("onIcon", &UI_AddOnOffButton::onIcon).hint("HINT: Picture shown in the on state!");
    type.field("offIcon", &UI_AddOnOffButton::offIcon).hint("HINT: Picture shown in the off state!");
    type.field("buttonState", &UI_AddOnOffButton::buttonState).hint("HINT: Receives the state, true means off!");
    type.field("DB_Key", &UI_AddOnOffButton::DB_Key).hint("HINT: Preference key the state is stored under!");
    type.field("delayTime", &UI_AddOnOffButton::delayTime).range(0, 1000).hint("HINT: Delay before the events fire!");
    type.field("targetEvents", &UI_AddOnOffButton::targetEvents).hint("HINT: Events fired after each switch!");
    type.field("isButtonOff", &UI_AddOnOffButton::isButtonOff)
        .hint("HINT: The state, true is off!")
        .runtimeOnly();
    type.field("buttonMode", &UI_AddOnOffButton::buttonMode)
        .hint("HINT: Value last read from the store!")
        .runtimeOnly();
    type.entry("OnTriggerSwitchButtonMode", &UI_AddOnOffButton::OnTriggerSwitchButtonMode);
    // isPending and schedule refer to the action by this string, so the three must agree.
    type.action("TriggerEvents", &UI_AddOnOffButton::TriggerEvents);
}

} // namespace seaside::kit
