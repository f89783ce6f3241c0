// Answers presses and releases on its interface element with delayed response lists; its settings
// are references. The global-namespace class of the same name takes plain values.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"
#include "platform/ui/ui.h"

namespace seaside::kit {

class UI_AddTouchOnItem : public Component, public PointerHandler {
public:
    Reference_Boolean isEnableTouch;
    Reference_Float delayTime;
    ResponseList onTouchTriggerEvents;
    ResponseList onReleaseTriggerEvents;
    bool isAlreadyTouched = false;

    UI_AddTouchOnItem();

    // The release comes to the element that got the press, wherever the pointer is let go.
    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

    void OnTriggerTouchItem();
    void OnTriggerReleaseItem();

    static void reflect(TypeBuilder<UI_AddTouchOnItem>& type);
};

} // namespace seaside::kit
