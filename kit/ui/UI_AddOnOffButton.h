// A two-state toggle button (typically sound on and off): swaps the button's picture, writes its
// state into a flag and the preference store, and restores it from "AudioMode" on activation.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_String.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/reflect/response_list.h"
#include "platform/ui/button.h"

#include <cstdint>
#include <string>

namespace seaside::kit {

class UI_AddOnOffButton : public Component {
public:
    Ref<Button> targetButton;
    std::string onIcon;   // picture asset name; empty when absent
    std::string offIcon;  // picture asset name; empty when absent
    Reference_Boolean buttonState;  // true means off
    Reference_String DB_Key;
    float delayTime = 0;
    ResponseList targetEvents;
    bool isButtonOff = false;
    int32_t buttonMode = 0;

    void onActivate() override;

    void OnTriggerSwitchButtonMode();

    static void reflect(TypeBuilder<UI_AddOnOffButton>& type);

private:
    void OnTriggerSwitchValues();
    void TriggerEvents();
};

} // namespace seaside::kit
