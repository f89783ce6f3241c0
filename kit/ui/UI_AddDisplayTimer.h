// A countdown shown in an interface label in tenths of a second: a threshold list fires once in
// the component's life when the time left comes down to a set value, a completion list after zero.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/reflect/response_list.h"
#include "platform/ui/text.h"

namespace seaside::kit {

class UI_AddDisplayTimer : public Component {
public:
    Reference_Float targetTime;
    Ref<Text> targetTextReference;
    Reference_Float currentTime;
    ResponseList targetCurrentEvents;
    Reference_Float delayTime;
    ResponseList targetCompleteEvents;
    bool isEnableTimer = false;
    bool isClosedCurrentEvents = false;
    float timer = 0;

    void onFrame() override;

    void OnTriggerStartTimer();

    static void reflect(TypeBuilder<UI_AddDisplayTimer>& type);

private:
    void TriggerTimerCompleteEvents();
};

} // namespace seaside::kit
