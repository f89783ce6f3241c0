// Makes an interface button usable or unusable (greyed, ignoring taps) when its entry points are
// called; an absent button is left alone.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/button.h"

namespace seaside::kit {

class UI_AddButtonActiveInactive : public Component {
public:
    Ref<Button> targetButton;

    void OnTriggerActivateButton();
    void OnTriggerInactivateButton();

    static void reflect(TypeBuilder<UI_AddButtonActiveInactive>& type);
};

} // namespace seaside::kit
