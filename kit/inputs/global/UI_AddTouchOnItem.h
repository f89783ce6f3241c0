// The global-namespace twin of Tarvell.Inputs.UI_AddTouchOnItem: the same press and release lists,
// with a plain flag and delay instead of references. Scenes write it "global.UI_AddTouchOnItem".
#pragma once

#include "platform/core/component.h"
#include "platform/reflect/response_list.h"
#include "platform/ui/ui.h"

namespace seaside::kit::global {

class UI_AddTouchOnItem : public Component, public PointerHandler {
public:
    bool isEnableTouch = true;
    float delayTime = 0.1f;
    ResponseList onTouchTriggerEvents;
    ResponseList onReleaseTriggerEvents;
    bool isAlreadyTouched = false;

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

    void OnTriggerTouchItem();
    void OnTriggerReleaseItem();

    static void reflect(TypeBuilder<UI_AddTouchOnItem>& type);
};

} // namespace seaside::kit::global
